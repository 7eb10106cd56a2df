#pragma once

#include <string_view>

#include "platform/graphics/Geometry.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"

namespace platform::ui {

// How wide and tall text is when shown: the width of a character in a font
// and the height of a line. Lines break at "\n"; a text is as wide as its
// widest line and as tall as its lines together.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    virtual double advance(char32_t character, const Font& font) const = 0;
    virtual double lineHeight(const Font& font) const = 0;

    graphics::Size measure(std::string_view text, const Font& font) const;
    // Each character in the font in effect there (the given default elsewhere).
    graphics::Size measure(const AttributedString& text, const Font& defaultFont = {}) const;
};

}  // namespace platform::ui
