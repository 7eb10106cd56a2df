#pragma once

#include <memory>
#include <utility>

#include "platform/host/pointer/SyntheticPointer.h"

typedef struct _XDisplay Display;

namespace platform::host {

// The pointer moved through the X display's test extension (the display
// named by DISPLAY). The X server counts in device pixels, the program in
// points: at a toolkit scale of 2 a point given here is two pixels there, so
// that a target anywhere on the screen in points lands anywhere on it in
// pixels. For the main thread only.
class XTestPointer : public SyntheticPointer {
public:
    // Null without an X display or without the extension on it. Without a
    // scale, a point is a pixel.
    static std::unique_ptr<XTestPointer> open(PixelsPerPoint scale = {});
    ~XTestPointer() override;
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    bool moveTo(int x, int y) override;
    // The X server's own answer, wherever the user or anyone moved it.
    std::optional<std::pair<int, int>> position() const override;

private:
    XTestPointer(Display* display, PixelsPerPoint scale) : display_(display), scale_(std::move(scale)) {}
    int scale() const;

    Display* display_;
    PixelsPerPoint scale_;
};

}  // namespace platform::host
