#pragma once

#include <array>
#include <cstdint>

#include "core/SessionStartCode.h"

// The duration pop-ups (the default duration, the start hotkey's) hold 28
// positions, as many as the stored positions of earlier versions can name:
// Indefinitely, these 26 durations, then the custom duration at position 27.
inline constexpr std::array<int64_t, 26> kDurationChoices{
    300,   600,   900,   1200,  1800,  2700,  3600,  5400,  7200,  9000,  10800, 12600, 14400,
    18000, 21600, 25200, 28800, 32400, 36000, 39600, 43200, 50400, 57600, 64800, 72000, 86400};

// The session start a stored position names: seconds or a start code. A
// position the pop-ups do not have reads as their first item, which is what
// they show for it.
constexpr int64_t durationAtPosition(int64_t position) {
    constexpr auto kCount = static_cast<int64_t>(kDurationChoices.size());
    if (position >= 1 && position <= kCount) {
        return kDurationChoices[static_cast<std::size_t>(position - 1)];
    }
    return position == kCount + 1 ? SessionStartCustomDefault : SessionStartIndefinite;
}
