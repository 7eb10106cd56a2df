#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

namespace platform {

// Wall-clock fields of a moment in a time zone (Gregorian calendar).
struct DateComponents {
    int year = 2000;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;
    int second = 0;
    int weekday = 7;  // 1 = Sunday .. 7 = Saturday (read only: ignored by dateFromComponents)

    bool operator==(const DateComponents&) const = default;
};

// Gregorian calendar in one time zone. "Now" is never read here: callers pass
// the Clock's date in.
//
// Patterns for format/parse use these fields (other letters are not fields;
// text in single quotes is literal):
//   yyyy year, MM/M month, dd/d day, HH/H hour 0-23, hh/h hour 1-12,
//   mm/m minute, ss/s second, a "AM"/"PM".
// e.g. "HH:mm", "h:mm a", "hh:mm a", "MM-dd HH:mm:ss".
class Calendar {
public:
    // IANA name, fixed offset ("UTC+02:00") or "" for the machine's zone.
    // An unknown name falls back to UTC (see timeZone().name()).
    explicit Calendar(std::string_view timeZoneName = "");
    explicit Calendar(TimeZone timeZone);

    const TimeZone& timeZone() const { return zone_; }

    DateComponents components(Date date) const;
    // Out-of-range fields carry over (month 13 is January of the next year, day 0
    // the last day of the previous month). A wall time skipped by a clock change
    // moves forward by the gap; a repeated one resolves to its first occurrence.
    Date dateFromComponents(const DateComponents& components) const;

    // Same wall-clock time, days later (or earlier); fractions of a second kept.
    Date addingDays(Date date, int days) const;
    Date startOfDay(Date date) const;
    // The given time of day on now's day.
    Date todayAt(int hour, int minute, Date now) const;

    std::string format(Date date, std::string_view pattern) const;
    // Fields missing from the pattern come from the reference date
    // 2000-01-01 00:00:00 in this calendar's zone (a time-only pattern gives
    // that time on that day). nullopt when the text does not match the
    // pattern fully or a field is out of range.
    std::optional<Date> parse(std::string_view text, std::string_view pattern) const;

    static constexpr std::string_view amSymbol = "AM";
    static constexpr std::string_view pmSymbol = "PM";

    // Whether the person's locale reads times on a 24-hour clock (the host
    // sets it from the locale; 12 hours until then).
    bool prefers24HourClock() const { return prefers24HourClock_; }
    void setPrefers24HourClock(bool prefers) { prefers24HourClock_ = prefers; }

private:
    TimeZone zone_;
    bool prefers24HourClock_ = false;
};

}  // namespace platform
