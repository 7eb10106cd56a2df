#pragma once

#include <filesystem>
#include <memory>

#include "platform/host/pointer/SyntheticPointer.h"

namespace platform::host {

// A virtual absolute pointing device made through the kernel's input device
// (/dev/uinput), spanning a screen of the given size; the compositor moves
// the pointer where it reports.
class UinputPointer : public SyntheticPointer {
public:
    // Null when the device cannot be opened for writing or made.
    static std::unique_ptr<UinputPointer> open(int screenWidth, int screenHeight,
                                               const std::filesystem::path& device = "/dev/uinput");
    ~UinputPointer() override;
    UinputPointer(const UinputPointer&) = delete;
    UinputPointer& operator=(const UinputPointer&) = delete;

    bool moveTo(int x, int y) override;
    // The compositor does not say where its pointer is: the last point this
    // device reported, the screen's centre before the first.
    std::optional<std::pair<int, int>> position() const override { return position_; }

private:
    UinputPointer(int fd, std::pair<int, int> centre) : fd_(fd), position_(centre) {}

    int fd_;
    std::pair<int, int> position_;
};

}  // namespace platform::host
