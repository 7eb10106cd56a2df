#pragma once

#include <cstdint>

// What one tick of the inactivity lock does.
enum class IdleLockStep {
    Nothing,     // the screen is locked already, or something holds the lock back
    UserActive,  // idle below the delay: the lid's grace period ends
    Lock,
};

struct IdleLockInputs {
    bool screenLocked = false;
    uint64_t delay = 0;  // the delay pop-up's tag, idle seconds
    uint64_t idleSeconds = 0;
    uint64_t secondsSinceInput = 0;
    bool usesMouse = false;  // also require no input event of any kind for the delay
    bool remoteUser = false;
    bool displayJustOpened = false;
};

inline IdleLockStep idleLockStep(const IdleLockInputs& in) {
    if (in.screenLocked) return IdleLockStep::Nothing;
    if (in.idleSeconds < in.delay) return IdleLockStep::UserActive;
    const bool inputQuiet = !in.usesMouse || in.secondsSinceInput >= in.delay;
    return inputQuiet && !in.remoteUser && !in.displayJustOpened ? IdleLockStep::Lock : IdleLockStep::Nothing;
}
