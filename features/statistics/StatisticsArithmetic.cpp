/*
 * Turns a stored "Session Durations" value into whole-second lengths and sums them without
 * wrapping: recordedDurations feeds sumOf, whose DurationSum::plus saturates through addedToTotal,
 * while countedSeconds turns a clock interval into the running count.
 */
#include "features/statistics/StatisticsArithmetic.h"

#include <cmath>
#include <limits>

std::optional<std::vector<int64_t>> recordedDurations(const platform::Value& stored) {
    const platform::Value::Array* list = stored.asArray();
    if (!list) {
        return std::nullopt;
    }
    std::vector<int64_t> durations;
    durations.reserve(list->size());
    for (const platform::Value& entry : *list) {
        const auto seconds = entry.asInteger();
        if (!seconds) {
            return std::nullopt;
        }
        durations.push_back(*seconds);
    }
    // Only a first entry of 0 is dropped: [0, 30, 0] gives [30, 0].
    if (!durations.empty() && durations.front() == 0) {
        durations.erase(durations.begin());
    }
    return durations;
}

int64_t addedToTotal(int64_t total, int64_t seconds, bool* saturated) {
    int64_t sum = 0;
    const bool overflowed = __builtin_add_overflow(total, seconds, &sum);
    if (saturated) *saturated = overflowed;
    if (!overflowed) return sum;
    // An overflow always goes the way of seconds' sign, so a positive addend holds at the maximum.
    return seconds > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

DurationSum DurationSum::plus(int64_t seconds) const { return {count + 1, addedToTotal(sum, seconds)}; }

DurationSum sumOf(const std::vector<int64_t>& durations) {
    DurationSum total;
    for (int64_t seconds : durations) {
        total = total.plus(seconds);
    }
    return total;
}

int64_t countedSeconds(double elapsed) {
    // Negated so that a NaN reading also gives 0.
    if (!(elapsed >= 0.0)) {
        return 0;
    }
    // 9.0e18 lies below the largest int64 (about 9.22e18), so the floor plus one cannot overflow.
    return elapsed >= 9.0e18 ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(std::floor(elapsed)) + 1;
}
