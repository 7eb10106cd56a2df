#pragma once

// The one-second ticks of a running session (the countdown or clock check,
// the statistics count and the idle sampling) may each come up to a quarter of
// a second late, so that the program wakes once a second for all of them
// rather than once for each.
inline constexpr double kSessionTickTolerance = 0.25;
