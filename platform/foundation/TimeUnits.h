/*
 * Seconds in a minute, an hour and a day, as 64-bit constants.
 */
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::int64_t kSecondsPerMinute = 60;
inline constexpr std::int64_t kSecondsPerHour = 3600;
inline constexpr std::int64_t kSecondsPerDay = 86400;

}  // namespace platform
