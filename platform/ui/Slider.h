#pragma once

#include <cstdint>

#include "platform/ui/Control.h"

namespace platform::ui {

// A value between a minimum and a maximum, set by dragging a knob. With
// tick-mark values only, every value set goes to the nearest tick mark.
class Slider : public Control {
public:
    Slider() = default;
    Slider(double minValue, double maxValue, double value);

    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    void setMinValue(double value);
    void setMaxValue(double value);
    int64_t numberOfTickMarks() const { return ticks_; }
    void setNumberOfTickMarks(int64_t count) { assignAndAnnounce(ticks_, count < 0 ? 0 : count); }
    bool allowsTickMarkValuesOnly() const { return ticksOnly_; }
    void setAllowsTickMarkValuesOnly(bool only) { ticksOnly_ = only; }
    // The value of the tick mark nearest to a value (the value itself without tick marks).
    double closestTickMarkValue(double value) const;

    // Values are kept within the range (a non-finite value is ignored).
    double doubleValue() const override { return value_; }
    void setDoubleValue(double value) override;
    // Truncated toward zero.
    int64_t integerValue() const override { return static_cast<int64_t>(value_); }
    void setIntegerValue(int64_t value) override { setDoubleValue(static_cast<double>(value)); }
    std::string stringValue() const override;
    void setStringValue(std::string value) override { setDoubleValue(leadingNumber(value)); }

    // The user drags the knob to a value: it is set, then the action is sent.
    // False while disabled.
    bool slide(double value);

private:
    double min_ = 0.0;
    double max_ = 1.0;
    double value_ = 0.0;
    int64_t ticks_ = 0;
    bool ticksOnly_ = false;
};

}  // namespace platform::ui
