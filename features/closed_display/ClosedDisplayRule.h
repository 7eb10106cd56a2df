#pragma once

#include <optional>

// What decides whether the running session keeps the computer awake with its
// lid closed (closed-display mode), read in this order: no session, no mode;
// a choice made in the running session's menu wins; a Trigger session follows
// its trigger's option; a single-use session follows the preference.
struct ClosedDisplayFacts {
    bool sessionActive = false;
    bool triggerSession = false;
    std::optional<bool> menuAllowsSleep;  // the running session's menu choice, once made
    bool triggerAllowsSleep = false;      // the owning trigger's option
    bool preferenceAllowsSleep = false;   // the preference, for single-use sessions
};

// True: closed-display mode is on (the computer stays awake with the lid closed).
constexpr bool closedDisplayModeFor(const ClosedDisplayFacts& facts) {
    if (!facts.sessionActive) {
        return false;
    }
    const bool maySleep = facts.menuAllowsSleep ? *facts.menuAllowsSleep
                          : facts.triggerSession ? facts.triggerAllowsSleep
                                                 : facts.preferenceAllowsSleep;
    return !maySleep;
}
