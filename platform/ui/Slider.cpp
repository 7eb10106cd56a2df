/*
 * Keeps a value inside [min, max], snapping it to tick marks when ticksOnly_ is set. Each change
 * of range reapplies setDoubleValue so the value follows the new bounds.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace platform::ui {

Slider::Slider(double minValue, double maxValue, double value) : min_(minValue), max_(maxValue) {
    // Reversed bounds are swapped, so Slider(10, 0, 5) gets the range 0 to 10.
    if (max_ < min_) {
        std::swap(min_, max_);
    }
    setDoubleValue(value);
}

void Slider::setMinValue(double value) {
    if (!std::isfinite(value)) {
        return;
    }
    const bool changed = value != min_;
    min_ = value;
    // Raising the minimum above the maximum drags the maximum along with it; setMaxValue does the
    // reverse.
    max_ = std::max(max_, min_);
    if (changed) announceChange();
    setDoubleValue(value_);
}

void Slider::setMaxValue(double value) {
    if (!std::isfinite(value)) {
        return;
    }
    const bool changed = value != max_;
    max_ = value;
    min_ = std::min(min_, max_);
    if (changed) announceChange();
    setDoubleValue(value_);
}

double Slider::closestTickMarkValue(double value) const {
    if (ticks_ <= 0) {
        return value;
    }
    if (ticks_ == 1) {
        // A single tick sits at the midpoint of the range.
        return (min_ + max_) / 2.0;
    }
    // Ticks are evenly spaced and include both ends: the range 0 to 10 with 5 ticks gives step
    // 2.5, so 6 gives index 2.4, which rounds to 2 and yields 5.
    const double step = (max_ - min_) / static_cast<double>(ticks_ - 1);
    // A zero-width range puts every tick at min_.
    if (step <= 0.0) {
        return min_;
    }
    const double index = std::round((value - min_) / step);
    return min_ + std::clamp(index, 0.0, static_cast<double>(ticks_ - 1)) * step;
}

void Slider::setDoubleValue(double value) {
    if (!std::isfinite(value)) {
        return;
    }
    value = std::clamp(value, min_, max_);
    // Clamping runs first, and snapping picks a tick inside the range, so the result stays within
    // bounds.
    if (ticksOnly_) {
        value = closestTickMarkValue(value);
    }
    assignAndAnnounce(value_, value);
}

std::string Slider::stringValue() const {
    std::ostringstream text;
    text << value_;
    return text.str();
}

bool Slider::slide(double value) {
    if (!isEnabled()) {
        return false;
    }
    setDoubleValue(value);
    sendAction();
    return true;
}

}  // namespace platform::ui
