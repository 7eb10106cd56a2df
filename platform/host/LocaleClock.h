#pragma once

#include <string_view>

namespace platform::host {

// Whether a locale's time format (its LC_TIME "t_fmt": "%H:%M:%S", "%r",
// "%I:%M:%S %p") counts the hours to 23.
bool timeFormatIs24Hour(std::string_view format);

// Whether the environment's locale (LC_ALL, LC_TIME, LANG) reads times on a
// 24-hour clock, asked without changing the process's own locale (which would
// change how numbers are written); C when it names no installed locale.
bool environmentLocaleUses24HourClock();

}  // namespace platform::host
