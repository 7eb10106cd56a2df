/*
 * Builds attributed text whose length counts decoded UTF-8 characters rather than bytes. Each
 * attribute application is recorded as a span clipped to that length. The attributes at one
 * character are found by folding the spans in the order they were added.
 */
#include "platform/ui/AttributedString.h"

#include <algorithm>

#include "platform/ui/Utf8.h"

namespace platform::ui {

AttributedString::AttributedString(std::string text, TextAttributes attributes)
    : text_(std::move(text)), length_(decodeUtf8(text_).size()) {
    // An all-unset attribute set adds no span, so plain text keeps an empty span list.
    if (attributes != TextAttributes{}) {
        addAttributes(0, length_, attributes);
    }
}

void AttributedString::addAttributes(size_t start, size_t count, const TextAttributes& attributes) {
    if (start >= length_) {
        return;
    }
    // Clipping example: start 3 and count 10 on a length of 5 give a count of 2.
    count = std::min(count, length_ - start);
    if (count == 0) {
        return;
    }
    spans_.push_back(Span{start, count, attributes});
}

TextAttributes AttributedString::attributesAt(size_t index) const {
    TextAttributes result;
    for (const Span& span : spans_) {
        if (index < span.start || index >= span.start + span.count) {
            continue;
        }
        const TextAttributes& a = span.attributes;
        // A later span overwrites only the fields it sets, so for each field the last covering
        // span wins.
        if (a.font) {
            result.font = a.font;
        }
        if (a.baselineOffset) {
            result.baselineOffset = a.baselineOffset;
        }
        if (a.paragraphStyle) {
            result.paragraphStyle = a.paragraphStyle;
        }
        if (a.color) {
            result.color = a.color;
        }
    }
    return result;
}

}  // namespace platform::ui
