#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Geometry.h"

class KorvValues;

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

// The cursor mover's inputs; delays are the pop-ups' tags in idle seconds and
// every comparison is unsigned, as the idle values are.
struct CursorMoverInputs {
    bool stopWhenAway = false;
    uint64_t stopDelay = 0;
    uint64_t startDelay = 0;
    uint64_t interval = 0;
    uint64_t idleSeconds = 0;
    uint64_t secondsSinceInput = 0;
    bool screenSaverRunning = false;
};

inline bool cursorShouldMove(const CursorMoverInputs& in) {
    if (in.stopWhenAway && in.idleSeconds >= in.stopDelay) return false;
    if (in.screenSaverRunning) return false;
    if (in.idleSeconds < in.startDelay) return false;
    return in.secondsSinceInput >= in.interval;
}

// The glide's points, from the start towards the target: smoothness steps per
// 100 points of distance plus one, eased; the first is the start itself, the
// last falls just short of the target.
std::vector<platform::graphics::Point> glidePoints(const KorvValues& values, platform::graphics::Point start,
                                                   float targetX, float targetY, int32_t smoothness);
