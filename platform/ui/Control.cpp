/*
 * Gives the base control its action sending and its numeric value forms: sendAction runs every
 * value observer, then the action, and the integer and real getters and setters go through
 * stringValue and setStringValue, so a subclass overriding those two changes all four.
 */
#include "platform/ui/Control.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace platform::ui {

bool Control::sendAction() {
    // A copy: an observer may remove itself or another one.
    const auto observers = valueObservers_;
    for (const auto& [id, observer] : observers) {
        observer(*this);
    }
    return action_.send(this);
}

uint64_t Control::addValueObserver(ValueObserver observer) {
    const uint64_t id = nextValueObserverId_++;
    valueObservers_.emplace_back(id, std::move(observer));
    return id;
}

void Control::removeValueObserver(uint64_t id) {
    std::erase_if(valueObservers_, [id](const auto& entry) { return entry.first == id; });
}

// Example: "  -42px" skips the blanks, reads the sign and stops at "p", giving -42; digits past
// the int64 range end the read at the largest value or, with a minus, the smallest.
int64_t Control::leadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int digit = text[i] - '0';
        if (value > (kMax - digit) / 10) {
            return negative ? std::numeric_limits<int64_t>::min() : kMax;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

double Control::leadingNumber(std::string_view text) {
    const std::string copy(text);
    const char* begin = copy.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // No number read, or one that overflowed to infinity or reads as inf or nan, gives 0.
    if (end == begin || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

int64_t Control::integerValue() const { return leadingInteger(stringValue()); }

void Control::setIntegerValue(int64_t value) { setStringValue(std::to_string(value)); }

double Control::doubleValue() const { return leadingNumber(stringValue()); }

void Control::setDoubleValue(double value) {
    // Written with the stream's default six significant digits, so 0.1234567 becomes "0.123457".
    std::ostringstream text;
    text << value;
    setStringValue(text.str());
}

}  // namespace platform::ui
