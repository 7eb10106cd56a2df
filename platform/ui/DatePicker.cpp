#include "platform/ui/DatePicker.h"

#include <cmath>

namespace platform::ui {

void DatePicker::setDateValue(Date date) {
    if (!std::isfinite(date.seconds)) {
        return;
    }
    if (min_ && date < *min_) {
        date = *min_;
    }
    if (max_ && date > *max_) {
        date = *max_;
    }
    if (date.seconds != date_.seconds) {
        date_ = date;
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

bool DatePicker::pick(Date date) {
    if (!isEnabled()) {
        return false;
    }
    setDateValue(date);
    sendAction();
    return true;
}

}  // namespace platform::ui
