#pragma once

#include "platform/foundation/Object.h"

class ControllerParts;
class IdleLink;

// Idle sampling and the cursor mover, as the session and the panes drive them. Main thread only.
class IdleControl {
public:
    explicit IdleControl(ControllerParts& app) : app_(app) {}

    // --- app/IdleLink.cpp: idle sampling and the cursor mover (features/idle/) -----
    void updateSysIdleTime();
    void followIdleSampling();
    void updateMouseMoveUI(platform::Object* sender);

private:
    ControllerParts& app_;
};
