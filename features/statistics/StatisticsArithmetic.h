#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/Value.h"

// The sums behind the statistics, on values read from the store (which may
// hold anything): no sum overflows, a total stops at the largest integer.

// The recorded session lengths of a "Session Durations" value, or nullopt
// when it is not a list of numbers. Only a leading 0 is the placeholder.
std::optional<std::vector<int64_t>> recordedDurations(const platform::Value& stored);

// How many lengths there are and their sum, which saturates; kept as it is,
// one more length (a running session's) adds to it without the others.
struct DurationSum {
    int64_t count = 0;
    int64_t sum = 0;
    DurationSum plus(int64_t seconds) const;
    // The average length (0 for none).
    int64_t average() const { return count == 0 ? 0 : sum / count; }
};
DurationSum sumOf(const std::vector<int64_t>& durations);

// total + seconds, held at the integer range's ends instead of wrapping;
// *saturated tells whether it was held.
int64_t addedToTotal(int64_t total, int64_t seconds, bool* saturated = nullptr);

// The whole seconds a count running for `elapsed` seconds has reached,
// counted from its first second (2.5 s count 3); 0 before it began or for a
// clock reading that is no number, the largest integer for a count beyond it.
int64_t countedSeconds(double elapsed);
