#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Durations are held within this many seconds, so the countdown's arithmetic
// never overflows whatever a store or a script hands in.
inline constexpr int64_t kLongestDuration = std::numeric_limits<int64_t>::max() / 4;

inline int64_t clampDuration(int64_t seconds) { return std::clamp(seconds, -kLongestDuration, kLongestDuration); }

// hours × 3600 + minutes × 60 + seconds, clamped instead of overflowing.
inline int64_t durationOf(int64_t hours, int64_t minutes, int64_t seconds) {
    int64_t h = 0;
    int64_t m = 0;
    int64_t total = 0;
    if (__builtin_mul_overflow(hours, int64_t{3600}, &h) || __builtin_mul_overflow(minutes, int64_t{60}, &m) ||
        __builtin_add_overflow(h, m, &total) || __builtin_add_overflow(total, seconds, &total)) {
        return hours < 0 ? -kLongestDuration : kLongestDuration;
    }
    return clampDuration(total);
}
