#pragma once

#include <memory>

#include "platform/host/pointer/SyntheticPointer.h"

typedef struct _XDisplay Display;

namespace platform::host {

// The pointer moved through the X display's test extension (the display
// named by DISPLAY). For the main thread only.
class XTestPointer : public SyntheticPointer {
public:
    // Null without an X display or without the extension on it.
    static std::unique_ptr<XTestPointer> open();
    ~XTestPointer() override;
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    bool moveTo(int x, int y) override;
    // The X server's own answer, wherever the user or anyone moved it.
    std::optional<std::pair<int, int>> position() const override;

private:
    explicit XTestPointer(Display* display) : display_(display) {}

    Display* display_;
};

}  // namespace platform::host
