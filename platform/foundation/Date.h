#pragma once

#include <compare>

namespace platform {

// A moment in time: seconds since 1970-01-01 00:00:00 UTC, with fractions.
struct Date {
    double seconds = 0.0;

    Date operator+(double interval) const { return Date{seconds + interval}; }
    double operator-(Date other) const { return seconds - other.seconds; }
    auto operator<=>(const Date&) const = default;
};

}  // namespace platform
