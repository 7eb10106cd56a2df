#pragma once

#include "platform/foundation/Object.h"

class ControllerParts;
class ScreenSaverSession;

// The screen saver: the feature made and driven by the session and its trigger. Main thread only.
class ScreenSaverControl {
public:
    explicit ScreenSaverControl(ControllerParts& app) : app_(app) {}

    // --- app/ScreenSaverSession.cpp: the screen saver (features/screen_saver/) ------
    void makeScreenSaver();
    void observeScreenSaverPreference();  // with the checkbox observers
    void setCrrntSssnVls();
    void checkIfScreenSaverShouldActivate();
    bool scrnSvrAllwdFrCrrntSssn() const;
    void updateCurrentSessionScreenSaverExceptions(platform::Object* sender);
    void enableDisableScreenSaverTimer(platform::Object* sender);
    void updateScreenSaverSliderLabel(platform::Object* sender);

private:
    ControllerParts& app_;
};
