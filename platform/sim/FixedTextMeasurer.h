#pragma once

#include "platform/ui/TextMeasurer.h"

namespace platform::sim {

// Text measurement with a fixed metric, so that widths in tests are exact:
// every character is half the font's point size wide, whatever the face or
// weight, and a line is 1.2 times the point size high.
class FixedTextMeasurer final : public ui::TextMeasurer {
public:
    static constexpr double kAdvancePerPoint = 0.5;
    static constexpr double kLineHeightPerPoint = 1.2;

    double advance(char32_t, const ui::Font& font) const override { return font.pointSize() * kAdvancePerPoint; }
    double lineHeight(const ui::Font& font) const override { return font.pointSize() * kLineHeightPerPoint; }
};

}  // namespace platform::sim
