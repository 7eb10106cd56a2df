#include "platform/ui/TextMeasurer.h"

#include <algorithm>

#include "platform/ui/Utf8.h"

namespace platform::ui {

graphics::Size TextMeasurer::measure(std::string_view text, const Font& font) const {
    return measure(AttributedString(std::string(text)), font);
}

graphics::Size TextMeasurer::measure(const AttributedString& text, const Font& defaultFont) const {
    const std::u32string scalars = decodeUtf8(text.string());
    double widest = 0.0;
    double lineWidth = 0.0;
    double height = 0.0;
    double lineTallest = 0.0;
    for (size_t i = 0; i < scalars.size(); ++i) {
        const Font font = text.attributesAt(i).font.value_or(defaultFont);
        lineTallest = std::max(lineTallest, lineHeight(font));
        if (scalars[i] == U'\n') {
            widest = std::max(widest, lineWidth);
            height += lineTallest;
            lineWidth = 0.0;
            lineTallest = 0.0;
            continue;
        }
        lineWidth += advance(scalars[i], font);
    }
    widest = std::max(widest, lineWidth);
    height += lineTallest > 0.0 ? lineTallest : lineHeight(defaultFont);
    return {widest, height};
}

}  // namespace platform::ui
