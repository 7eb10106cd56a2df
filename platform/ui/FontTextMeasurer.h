#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/ui/TextMeasurer.h"

namespace platform::ui {

// Measures with the machine's fonts (through the graphics layer's text
// layout): the system face is DejaVu Sans, semibold and bold weights use its
// bold face. Characters are measured one by one, so kerning is left out.
class FontTextMeasurer final : public TextMeasurer {
public:
    double advance(char32_t character, const Font& font) const override;
    double lineHeight(const Font& font) const override;

private:
    // Each character's advance is measured once per face and size: laying out
    // the interface measures thousands of texts, and each measurement resolves
    // the font through fontconfig.
    using AdvanceKey = std::tuple<std::string, double, bool, char32_t>;
    mutable std::map<AdvanceKey, double> advances_;
    // Asked for each character of a text: measured once per face and size too.
    using LineKey = std::tuple<std::string, double, bool>;
    mutable std::map<LineKey, double> lineHeights_;
};

}  // namespace platform::ui
