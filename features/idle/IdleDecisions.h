#pragma once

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
