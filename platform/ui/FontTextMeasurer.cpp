#include "platform/ui/FontTextMeasurer.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/Utf8.h"

namespace platform::ui {

namespace {

graphics::TextStyle styleFor(const Font& font) {
    graphics::TextStyle style;
    style.family = font.family == "System" ? "DejaVu Sans" : font.family;
    style.size = font.pointSize();
    style.bold = font.weight == FontWeight::Semibold || font.weight == FontWeight::Bold;
    return style;
}

}  // namespace

double FontTextMeasurer::advance(char32_t character, const Font& font) const {
    std::string text;
    appendUtf8(text, character);
    return graphics::measureText(text, 0, styleFor(font)).width;
}

double FontTextMeasurer::lineHeight(const Font& font) const {
    return graphics::measureText("X", 0, styleFor(font)).height;
}

}  // namespace platform::ui
