/*
 * Keeps a picker's date within its bounds and turns it to and from the field's text through a
 * calendar. User edits come through typeText or pick, which set the value and send the action; a
 * text that does not read is held in refused_ until a set clears it, and every change of date or
 * refused text is announced.
 */
#include "platform/ui/DatePicker.h"

#include <cmath>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/TypedTime.h"

namespace platform::ui {

void DatePicker::setDateValue(Date date) {
    if (!std::isfinite(date.seconds)) {
        return;
    }
    // The minimum is applied before the maximum, so with a minimum above the maximum the date ends
    // at the maximum.
    if (min_ && date < *min_) {
        date = *min_;
    }
    if (max_ && date > *max_) {
        date = *max_;
    }
    // The same date still announces while a refused text is pending, since clearing it changes
    // what the field shows.
    if (date.seconds != date_.seconds || refused_) {
        date_ = date;
        refused_.reset();
        announceChange();
    }
}

void DatePicker::setMinDate(std::optional<Date> date) {
    min_ = date;
    setDateValue(date_);
}

void DatePicker::setMaxDate(std::optional<Date> date) {
    max_ = date;
    setDateValue(date_);
}

namespace {

// Runs the act with the picker's calendar, or the machine's.
template <class Act>
auto withCalendar(const Calendar* calendar, Act act) {
    if (calendar != nullptr) {
        return act(*calendar);
    }
    Calendar machine;
    machine.setPrefers24HourClock(true);
    return act(machine);
}

bool shows(uint32_t elements, uint32_t part) { return (elements & part) == part; }

}  // namespace

std::string DatePicker::text() const {
    return withCalendar(calendar_, [&](const Calendar& calendar) {
        std::string pattern = shows(elements_, DatePickerElement::YearMonthDay) ? "yyyy-MM-dd " : "";
        pattern += calendar.prefers24HourClock() ? "HH:mm" : "h:mm";
        if (shows(elements_, DatePickerElement::HourMinuteSecond)) {
            pattern += ":ss";
        }
        if (!calendar.prefers24HourClock()) {
            pattern += " a";
        }
        return calendar.format(date_, pattern);
    });
}

std::optional<Date> DatePicker::dateFromText(std::string_view text) const {
    return withCalendar(calendar_, [&](const Calendar& calendar) -> std::optional<Date> {
        // Starts from the current date's parts, so a bare time keeps the picker's day.
        DateComponents parts = calendar.components(date_);
        if (shows(elements_, DatePickerElement::YearMonthDay)) {
            while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            const size_t space = text.find(' ');
            const auto day = calendar.parse(text.substr(0, space), "yyyy-MM-dd");
            // The day must be followed by a space and a time: "2026-03-01 17:00" splits at index
            // 10, and the time reader gets " 17:00", space included.
            if (!day || space == std::string_view::npos) {
                return std::nullopt;
            }
            const DateComponents dayParts = calendar.components(*day);
            parts.year = dayParts.year;
            parts.month = dayParts.month;
            parts.day = dayParts.day;
            text.remove_prefix(space);
        }
        const auto time = readTypedTimeOfDay(text);
        if (!time) {
            return std::nullopt;
        }
        parts.hour = time->hour;
        parts.minute = time->minute;
        parts.second = time->second;
        return calendar.dateFromComponents(parts);
    });
}

bool DatePicker::typeText(std::string text) {
    if (!isEnabled()) {
        return false;
    }
    const auto date = dateFromText(text);
    if (!date) {
        // Retyping the same refused text announces nothing.
        if (refused_ != text) {
            refused_ = std::move(text);
            announceChange();
        }
        return false;
    }
    // A text naming the current date, with nothing refused, is taken without sending the action.
    if (date->seconds == date_.seconds && !refused_) {
        return true;
    }
    return pick(*date);
}

bool DatePicker::pick(Date date) {
    if (!isEnabled()) {
        return false;
    }
    // Unlike typeText, pick sends the action even when the bounded date equals the old one.
    setDateValue(date);
    sendAction();
    return true;
}

}  // namespace platform::ui
