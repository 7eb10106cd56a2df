#pragma once

// The ticks of a running session (the countdown or clock check before its end,
// the idle sampling) may each come up to a quarter of a second late, so that
// the program wakes once for those that fall close together.
inline constexpr double kSessionTickTolerance = 0.25;
