#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/ui/Control.h"

namespace platform {
class Calendar;
}

namespace platform::ui {

// Which parts of a date a picker shows.
namespace DatePickerElement {
inline constexpr uint32_t HourMinute = 0x000c;
inline constexpr uint32_t HourMinuteSecond = 0x000e;
inline constexpr uint32_t YearMonthDay = 0x00e0;
}  // namespace DatePickerElement

enum class DatePickerStyle { TextFieldAndStepper, ClockAndCalendar, TextField };

// A date (and time) chosen by the user, kept within optional bounds.
class DatePicker : public Control {
public:
    DatePicker() = default;
    explicit DatePicker(Date date) : date_(date) {}

    Date dateValue() const { return date_; }
    // Dates outside the bounds are moved to the nearest bound; a non-finite one is ignored.
    void setDateValue(Date date);
    const std::optional<Date>& minDate() const { return min_; }
    void setMinDate(std::optional<Date> date);
    const std::optional<Date>& maxDate() const { return max_; }
    void setMaxDate(std::optional<Date> date);
    uint32_t elements() const { return elements_; }
    void setElements(uint32_t elements) { elements_ = elements; }
    DatePickerStyle style() const { return style_; }
    void setStyle(DatePickerStyle style) { style_ = style; }

    // The value as seconds since 1970.
    double doubleValue() const override { return date_.seconds; }
    void setDoubleValue(double value) override { setDateValue(Date{value}); }

    // The calendar its times are written and read in: its zone, and whether
    // the person's locale counts the hours to 23. The machine's zone on a
    // 24-hour clock while none is given.
    void setCalendar(const Calendar* calendar) { calendar_ = calendar; }

    // The value as the field shows it: "17:00", or "5:00 PM" on a 12-hour
    // clock, with seconds and the day ("2026-03-01 17:00") when it shows them.
    std::string text() const;
    // A typed text read as a moment on the picker's day (or the day it
    // names, when the picker shows the day); nullopt when it is none.
    std::optional<Date> dateFromText(std::string_view text) const;

    // The user picks a date: set (within the bounds), then the action is
    // sent. False while disabled.
    bool pick(Date date);
    // The user's typing: the field's whole text. One that reads as a time is
    // picked (the action sent when the value changes). Any other is refused
    // (false) and kept, so that the field goes on showing it and nothing
    // acts on the value it no longer shows, until a time is typed or the
    // value set.
    bool typeText(std::string text);
    const std::optional<std::string>& refusedText() const { return refused_; }
    // What the field says beside a refused text.
    const std::string& refusalNote() const { return refusalNote_; }
    void setRefusalNote(std::string note) { refusalNote_ = std::move(note); }

private:
    Date date_;
    std::optional<Date> min_;
    std::optional<Date> max_;
    uint32_t elements_ = DatePickerElement::HourMinute;
    DatePickerStyle style_ = DatePickerStyle::TextFieldAndStepper;
    const Calendar* calendar_ = nullptr;
    std::optional<std::string> refused_;
    std::string refusalNote_;
};

}  // namespace platform::ui
