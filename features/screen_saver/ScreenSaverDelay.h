#pragma once

#include <cstdint>

// A screen-saver delay is kept as a small step: 0 is 1 minute, 1 is 5, 2 is
// 10, and from 3 on every step adds a quarter of an hour (3 is 15 minutes,
// 22 is 5 hours). A negative step means no delay: the screen saver is never
// started.
inline int64_t screenSaverDelayMinutes(int64_t step) {
    if (step < 0) return -1;
    if (step == 0) return 1;
    if (step == 1) return 5;
    if (step == 2) return 10;
    return 15 * step - 30;
}

// The delay in idle seconds, compared unsigned: a negative step gives a
// number no idle time reaches.
inline uint64_t screenSaverDelaySeconds(int64_t step) {
    return static_cast<uint64_t>(screenSaverDelayMinutes(step) * 60);
}

// The minutes the preference slider's label shows for its position.
inline int64_t screenSaverSliderMinutes(double value) {
    if (value == 2) return 10;
    if (value == 1) return 5;
    if (value == 0) return 1;
    if (value < 3) return 0;
    return static_cast<int64_t>((value - 2) * 15);
}

// The delay whose label is widest, two digits of hours and of minutes: a
// delay label as wide as its text keeps its width as the slider moves.
constexpr int64_t kWidestScreenSaverDelayMinutes = 22 * 60 + 59;
