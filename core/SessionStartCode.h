#pragma once

#include <cstdint>

// The duration argument of a session start: one of these codes, or any other
// value a number of seconds (a countdown, or with the clock-time session end
// a session ending at the time of day that many seconds from now).
enum SessionStartCode : std::int64_t {
    SessionStartIndefinite = -1,     // no end, no timer
    SessionStartCustomDefault = -2,  // a countdown of the stored custom default duration
    SessionStartAppBased = -3,       // while the application set on the record runs
    SessionStartNoCountdown = -4,    // only the common start steps (until-clock starts)
};
