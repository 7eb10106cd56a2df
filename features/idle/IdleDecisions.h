#pragma once

#include <algorithm>
#include <vector>

// Who needs the idle sample of this tick.
struct IdleConsumers {
    bool lockOnInactivity = false;
    bool moveMouse = false;
    bool triggerSession = false;
    bool sessionAllowsScreenSaver = false;  // the status menu's current-session box
    bool triggerAllowsScreenSaver = false;
    bool triggerScreenSaverOverridden = false;
};

inline bool idleSampleIsNeeded(const IdleConsumers& c) {
    return c.lockOnInactivity || c.moveMouse || (!c.triggerSession && c.sessionAllowsScreenSaver) ||
           (c.triggerAllowsScreenSaver && !c.triggerScreenSaverOverridden) ||
           (c.triggerScreenSaverOverridden && c.sessionAllowsScreenSaver);
}

// When a consumer's check comes due: once the person has been idle this long
// and no input event of any kind (the cursor mover's own glides included)
// came for that long, both in seconds.
struct IdleThreshold {
    double idle = 0;
    double quietInput = 0;
};

// Between two samples while a threshold has been passed: the check came due
// already and comes due anew only once the person has been back and away
// again for the whole threshold, so a sample within that time sees the
// return in time. Never more often than this.
inline constexpr double kShortestIdleRepeat = 1.0;
// Nothing comes due sooner: still a sample now and then.
inline constexpr double kLongestIdleWait = 3600.0;

// Seconds from a sample (idle and quiet for these seconds) until the next
// one: the first moment a check can come due while the person stays away.
inline double secondsUntilNextIdleSample(const std::vector<IdleThreshold>& thresholds, double idle,
                                         double quietInput) {
    double wait = kLongestIdleWait;
    for (const IdleThreshold& threshold : thresholds) {
        const double due = std::max(threshold.idle - idle, threshold.quietInput - quietInput);
        const double next = due > 0 ? due : std::max({threshold.idle, threshold.quietInput, kShortestIdleRepeat});
        wait = std::min(wait, next);
    }
    return wait;
}
