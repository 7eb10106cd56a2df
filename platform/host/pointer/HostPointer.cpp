#include "platform/host/pointer/HostPointer.h"

#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/host/WaylandSession.h"

namespace platform::host {

SyntheticPointer* HostPointer::pointer() const {
    if (!tried_) {
        tried_ = true;
        const auto [width, height] = screenSize_ ? screenSize_() : std::pair{0, 0};
        pointer_ = makeSyntheticPointer(width, height);
        if (!pointer_) {
            log_.write(waylandSession()
                           ? "The pointer cannot be moved where this Wayland session sees it (no writable "
                             "/dev/uinput), the cursor mover stays off"
                           : "The pointer cannot be moved on this desktop (no X display, no writable /dev/uinput), "
                             "the cursor mover stays off");
        }
    }
    return pointer_.get();
}

bool HostPointer::canMovePointer(bool) { return pointer() != nullptr; }

std::optional<graphics::Point> HostPointer::location() const {
    SyntheticPointer* synthetic = pointer();
    const auto position = synthetic ? synthetic->position() : std::nullopt;
    if (!position) return std::nullopt;
    return graphics::Point{static_cast<double>(position->first), static_cast<double>(position->second)};
}

bool HostPointer::postMove(graphics::Point point) {
    SyntheticPointer* synthetic = pointer();
    if (!synthetic || !synthetic->moveTo(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)))) {
        return false;
    }
    if (ownMoves_) ownMoves_->posted(std::chrono::steady_clock::now());
    return true;
}

}  // namespace platform::host
