#pragma once

#include <cstdint>

// How the remaining time is written in the status title.
enum StatusTitleFormat : std::int64_t {
    StatusTitleFormatDigits = 0,  // " 01:05"
    StatusTitleFormatUnits = 1,   // " 1h 05m" with the localized unit abbreviations
};
