#pragma once

#include <cstdint>

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeUnits.h"

namespace platform {

// Days from 1970-01-01 to a day of the proleptic Gregorian calendar; a day
// past the month's end (or before its first) counts on from the first.
std::int64_t daysFromCivil(int year, int month, int day);

// A moment's seconds floored to whole ones, kept to about 6000 years either
// side of 1970: beyond any date in use, and within the range the calendar
// arithmetic handles exactly.
std::int64_t wholeSeconds(Date moment);

}  // namespace platform
