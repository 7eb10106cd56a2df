#pragma once

#include "platform/foundation/Object.h"

class ControllerParts;

// Keeping drives awake: the switch, the list and waking them. Main thread only.
class RizorAvudeControl {
public:
    explicit RizorAvudeControl(ControllerParts& app) : app_(app) {}

    // --- app/RizorAvudeLink.cpp: keeping drives awake (features/drive_keepalive/) ---
    void enableDisableRizorAvude(platform::Object* sender);
    void updateRizorAvudeList(platform::Object* sender);

private:
    ControllerParts& app_;
};
