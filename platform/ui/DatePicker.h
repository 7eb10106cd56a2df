#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Date.h"
#include "platform/ui/Control.h"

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

    // The user picks a date: set (within the bounds), then the action is
    // sent. False while disabled.
    bool pick(Date date);

private:
    Date date_;
    std::optional<Date> min_;
    std::optional<Date> max_;
    uint32_t elements_ = DatePickerElement::HourMinute;
    DatePickerStyle style_ = DatePickerStyle::TextFieldAndStepper;
};

}  // namespace platform::ui
