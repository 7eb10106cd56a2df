#pragma once

#include "platform/foundation/Object.h"

class ControllerParts;

// Closed-display mode as the controller decides and announces it. Main thread only.
class ClosedDisplayControl {
public:
    explicit ClosedDisplayControl(ControllerParts& app) : app_(app) {}

    // --- app/ClosedDisplayLink.cpp: closed-display mode, forwarded to the feature ---
    void manageClosedDisplayMode();
    // Subscribes to the lid messages once at launch; false when it cannot.
    bool setupLidStateNotification();
    void cdmAlert();
    // Shut-down: a volume restore of the warning tone still waiting is done now.
    void restorePendingSystemSound();
    void triggerEnableDisableLidSleep(platform::Object* sender);

private:
    ControllerParts& app_;
};
