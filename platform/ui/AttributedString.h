#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/ui/Font.h"

namespace platform::ui {

struct ParagraphStyle {
    double paragraphSpacing = 0.0;
    double lineSpacing = 0.0;

    bool operator==(const ParagraphStyle&) const = default;
};

// Attributes of a stretch of text; an unset one is left as it was.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<double> baselineOffset;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<graphics::Color> color;

    static TextAttributes ofFont(Font value) {
        TextAttributes attributes;
        attributes.font = std::move(value);
        return attributes;
    }
    TextAttributes withBaselineOffset(double offset) const {
        TextAttributes copy = *this;
        copy.baselineOffset = offset;
        return copy;
    }
    TextAttributes withParagraphStyle(ParagraphStyle style) const {
        TextAttributes copy = *this;
        copy.paragraphStyle = style;
        return copy;
    }
    TextAttributes withColor(graphics::Color value) const {
        TextAttributes copy = *this;
        copy.color = value;
        return copy;
    }

    bool operator==(const TextAttributes&) const = default;
};

// Text with attributes over ranges of characters (Unicode scalar values).
// Ranges that reach past the end are cut to the text, so styling by fixed
// positions never fails on a shorter text.
class AttributedString {
public:
    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return text_; }
    // Number of characters.
    size_t length() const { return length_; }

    // Applies the attributes to [start, start + count), cut to the text.
    void addAttributes(size_t start, size_t count, const TextAttributes& attributes);
    // Over the whole text.
    void addAttributes(const TextAttributes& attributes) { addAttributes(0, length_, attributes); }

    // The attributes in effect at a character (later applications win); empty past the end.
    TextAttributes attributesAt(size_t index) const;

    struct Span {
        size_t start = 0;
        size_t count = 0;
        TextAttributes attributes;
        bool operator==(const Span&) const = default;
    };
    // Every application, in order.
    const std::vector<Span>& spans() const { return spans_; }

    bool operator==(const AttributedString&) const = default;

private:
    std::string text_;
    size_t length_ = 0;
    std::vector<Span> spans_;
};

}  // namespace platform::ui
