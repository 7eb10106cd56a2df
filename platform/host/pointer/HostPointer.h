#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/host/pointer/OwnPointerMoves.h"
#include "platform/host/pointer/SyntheticPointer.h"
#include "platform/system/Pointer.h"

namespace platform {
class Log;
}

namespace platform::host {

// The pointer moved by synthesized events: the X display's test extension,
// else a virtual device of the kernel's. It is made the first time the cursor
// mover asks, so a program that never moves the pointer opens nothing. Each
// move it posts is noted in ownMoves, which the idle time leaves out.
class HostPointer : public system::Pointer {
public:
    // The screen's size in pixels, which a virtual device must span.
    using ScreenSize = std::function<std::pair<int, int>()>;

    HostPointer(Log& log, ScreenSize screenSize, std::shared_ptr<OwnPointerMoves> ownMoves)
        : log_(log), screenSize_(std::move(screenSize)), ownMoves_(std::move(ownMoves)) {}

    bool canMovePointer(bool prompt) override;
    std::optional<graphics::Point> location() const override;
    bool postMove(graphics::Point point) override;
    std::optional<std::string> permissionSettingsPage() const override { return std::nullopt; }

private:
    SyntheticPointer* pointer() const;

    Log& log_;
    ScreenSize screenSize_;
    std::shared_ptr<OwnPointerMoves> ownMoves_;
    // Made on first use, also by a read of the location.
    mutable bool tried_ = false;
    mutable std::unique_ptr<SyntheticPointer> pointer_;
};

}  // namespace platform::host
