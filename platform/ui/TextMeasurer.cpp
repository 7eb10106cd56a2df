/*
 * Measures text by summing each character's advance per line and stacking line heights, both asked
 * of a subclass through advance and lineHeight. The attributed overload walks the decoded code
 * points once, taking the font again only where a sorted list of span edges says it may change.
 */
#include "platform/ui/TextMeasurer.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Utf8.h"

namespace platform::ui {

graphics::Size TextMeasurer::measure(std::string_view text, const Font& font) const {
    return measure(AttributedString(std::string(text)), font);
}

graphics::Size TextMeasurer::measure(const AttributedString& text, const Font& defaultFont) const {
    const std::u32string scalars = decodeUtf8(text.string());
    // The font in effect changes only where a span starts or ends: it and its
    // line height are looked up there, not for each character.
    std::vector<size_t> edges;
    for (const auto& span : text.spans()) {
        edges.push_back(span.start);
        edges.push_back(span.start + span.count);
    }
    std::sort(edges.begin(), edges.end());
    size_t nextEdge = 0;
    Font font = defaultFont;
    double fontLineHeight = 0.0;
    double widest = 0.0;
    double lineWidth = 0.0;
    double height = 0.0;
    double lineTallest = 0.0;
    for (size_t i = 0; i < scalars.size(); ++i) {
        // The font is taken at the first character even with no spans; every edge at or before i
        // is consumed at once, so duplicate edges cost one lookup.
        if (i == 0 || (nextEdge < edges.size() && edges[nextEdge] <= i)) {
            while (nextEdge < edges.size() && edges[nextEdge] <= i) {
                ++nextEdge;
            }
            font = text.attributesAt(i).font.value_or(defaultFont);
            fontLineHeight = lineHeight(font);
        }
        // Counted before the newline test, so a line holding only "\n" still adds its font's
        // height.
        lineTallest = std::max(lineTallest, fontLineHeight);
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
    // An empty text, or a last line after a final "\n", adds the default font's height: "ab\n"
    // with height 10 measures 20 tall.
    height += lineTallest > 0.0 ? lineTallest : lineHeight(defaultFont);
    return {widest, height};
}

}  // namespace platform::ui
