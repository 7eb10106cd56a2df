#pragma once


class ControllerParts;
class ScreenLockSession;

// The screen lock: the feature made and driven for idleness. Main thread only.
class ScreenLockControl {
public:
    explicit ScreenLockControl(ControllerParts& app) : app_(app) {}

    // --- app/ScreenLockSession.cpp: the screen lock (features/screen_lock/) ------------
    void makeScreenLock();
    void checkIfScreenShouldLockForIdle();
    void lockScreen();

private:
    ControllerParts& app_;
};
