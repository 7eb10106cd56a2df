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

private:
    explicit UinputPointer(int fd) : fd_(fd) {}

    int fd_;
};

}  // namespace platform::host
