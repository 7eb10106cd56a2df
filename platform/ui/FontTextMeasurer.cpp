/*
 * Measures single characters and line heights through the graphics layer's text layout, and
 * remembers each result. styleFor turns a Font into the graphics style, and both caches are keyed
 * on that resolved style. As a result, Semibold and Bold share entries, and so do fonts that
 * differ only in monospacedDigits.
 */
#include "platform/ui/FontTextMeasurer.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/Utf8.h"

namespace platform::ui {

namespace {

graphics::TextStyle styleFor(const Font& font) {
    graphics::TextStyle style;
    style.family = font.family == "System" ? "DejaVu Sans" : font.family;
    // A size of 0 or below becomes 13 points through pointSize, so it shares the cache entries of
    // an explicit 13.
    style.size = font.pointSize();
    style.bold = font.weight == FontWeight::Semibold || font.weight == FontWeight::Bold;
    return style;
}

}  // namespace

double FontTextMeasurer::advance(char32_t character, const Font& font) const {
    const graphics::TextStyle style = styleFor(font);
    const AdvanceKey key{style.family, style.size, style.bold, character};
    if (const auto known = advances_.find(key); known != advances_.end()) return known->second;
    std::string text;
    appendUtf8(text, character);
    const double width = graphics::measureText(text, 0, style).width;
    advances_.emplace(key, width);
    return width;
}

double FontTextMeasurer::lineHeight(const Font& font) const {
    const graphics::TextStyle style = styleFor(font);
    const LineKey key{style.family, style.size, style.bold};
    if (const auto known = lineHeights_.find(key); known != lineHeights_.end()) return known->second;
    // The height of a single "X" stands for the line height of every text in this style.
    const double height = graphics::measureText("X", 0, style).height;
    lineHeights_.emplace(key, height);
    return height;
}

}  // namespace platform::ui
