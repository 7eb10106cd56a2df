#include "platform/host/pointer/OwnPointerMoves.h"

namespace platform::host {

namespace {

// Moves further apart than this belong to different runs.
constexpr auto kRunGap = std::chrono::seconds(1);
// How long the desktop may take to count a posted event, and how far its
// idle clock may round.
constexpr auto kCountingDelay = std::chrono::milliseconds(250);
constexpr auto kRounding = std::chrono::milliseconds(20);

}  // namespace

void OwnPointerMoves::posted(Time at) {
    if (!runEnd_ || at - *runEnd_ > kRunGap) runStart_ = at;
    runEnd_ = at;
}

std::int64_t OwnPointerMoves::userIdleMilliseconds(std::int64_t desktopIdleMilliseconds, Time now) {
    const Time lastEvent = now - std::chrono::milliseconds(desktopIdleMilliseconds);
    const bool ours = runStart_ && lastEvent >= *runStart_ - kRounding && lastEvent <= *runEnd_ + kCountingDelay;
    if (!ours) {
        userEvent_ = lastEvent;
        return desktopIdleMilliseconds;
    }
    if (!userEvent_) return desktopIdleMilliseconds;  // nothing of the user's seen yet
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - *userEvent_).count();
}

}  // namespace platform::host
