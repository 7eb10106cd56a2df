#pragma once

#include <cstdint>

// What starting the screen saver depends on at one idle sample.
struct ScreenSaverInputs {
    uint64_t delay = 0;  // idle seconds before it starts; a delay no idle time reaches means never
    uint64_t idleSeconds = 0;
    uint64_t secondsSinceInput = 0;  // since the last input event of any kind
    bool displayJustOpened = false;  // the lid's grace period runs
    bool exceptionRunning = false;   // something named in the session's exceptions runs
    bool remoteExceptionConnected = false;  // remote connections are an exception and someone is connected
    bool screenLocked = false;
    bool closedLidWithoutScreen = false;  // a closed-display session with no external screen
};

// The screen saver starts once the person has been away for the whole delay,
// by the idle time and by the input events alike, and nothing holds it back.
inline bool screenSaverShouldStart(const ScreenSaverInputs& in) {
    if (in.idleSeconds < in.delay || in.secondsSinceInput < in.delay) return false;
    return !in.displayJustOpened && !in.exceptionRunning && !in.remoteExceptionConnected && !in.screenLocked &&
           !in.closedLidWithoutScreen;
}
