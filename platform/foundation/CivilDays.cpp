/*
 * Turns civil dates and moments into whole counts for the calendar code: days since 1970-01-01 for
 * a year, month and day, and a moment's floored, bounded seconds.
 */
#include "platform/foundation/CivilDays.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

std::int64_t daysFromCivil(int year, int month, int day) {
    using namespace std::chrono;
    std::int64_t first = sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / 1}
                             .time_since_epoch()
                             .count();
    // Counting on from the month's first lets a day outside the month carry over:
    // daysFromCivil(1970, 2, 0) is 31 + (0 - 1) = 30, which is January 31.
    return first + (day - 1);
}

std::int64_t wholeSeconds(Date moment) {
    constexpr double kLimit = 2e11;
    // kLimit is 2e11 seconds, about 6338 years of 31556952 seconds. Clamping before the cast keeps
    // huge or infinite seconds from overflowing int64.
    return static_cast<std::int64_t>(std::clamp(std::floor(moment.seconds), -kLimit, kLimit));
}

}  // namespace platform
