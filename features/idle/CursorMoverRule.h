#pragma once

#include <cstdint>

// The facts one idle sample decides the cursor mover on. Delays and the
// interval are the pop-ups' tags in seconds; every comparison is unsigned, as
// the idle values are.
struct CursorMoverFacts {
    bool sessionActive = false;
    bool moves = false;         // the person's "move the cursor" preference
    bool stopWhenAway = false;  // stop once the person has been away the stop delay
    uint64_t stopDelay = 0;
    uint64_t startDelay = 0;
    uint64_t interval = 0;
    uint64_t idleSeconds = 0;
    uint64_t secondsSinceInput = 0;
    bool screenSaverRunning = false;
};

// Whether this sample glides the pointer: in a session with the mover on,
// once the person has been idle the start delay and no input came for the
// interval, until the optional stop delay, never over a running screen saver.
inline bool cursorMoveIsDue(const CursorMoverFacts& f) {
    if (!f.sessionActive || !f.moves) return false;
    if (f.stopWhenAway && f.idleSeconds >= f.stopDelay) return false;
    if (f.screenSaverRunning) return false;
    if (f.idleSeconds < f.startDelay) return false;
    return f.secondsSinceInput >= f.interval;
}
