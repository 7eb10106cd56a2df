#pragma once

#include <optional>
#include <string_view>

namespace platform {

struct TimeOfDay {
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;

    bool operator==(const TimeOfDay&) const = default;
};

// A time of day as a person types it, in the forms the clocks of their
// locales use: "17:00", "17.00", "17h00", "1700", "17", with seconds
// ("17:00:30", "170030"), or on a 12-hour clock "5:00 PM", "5 pm", "5:00p",
// "12:30 a.m.". Without a mark the hours count to 23 whatever the locale's
// clock: "5:00" is five in the morning. nullopt for any other text, and for
// an hour, minute or second out of range.
std::optional<TimeOfDay> readTypedTimeOfDay(std::string_view text);

}  // namespace platform
