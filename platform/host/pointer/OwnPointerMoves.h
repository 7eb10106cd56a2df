#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform::host {

// The pointer moves this program makes itself, so that the user's idle time
// can leave them out. The desktop's idle clocks count a synthesized motion
// like the user's own: without this, the cursor mover would reset the very
// idle time it waits on to stop, and the screen saver and lock after
// inactivity would never see the user away. Main thread only.
class OwnPointerMoves {
public:
    using Time = std::chrono::steady_clock::time_point;

    // One motion event of ours was posted at that time.
    void posted(Time at);

    // The user's idle time, given the desktop's idle time read at now: when
    // the desktop's last input event is one of ours, the time since the last
    // input event that was not.
    std::int64_t userIdleMilliseconds(std::int64_t desktopIdleMilliseconds, Time now);

private:
    // The span of the latest run of our moves (a glide), widened a little
    // for the time the desktop takes to count an event.
    std::optional<Time> runStart_, runEnd_;
    // When the user's last input event happened, as last seen.
    std::optional<Time> userEvent_;
};

}  // namespace platform::host
