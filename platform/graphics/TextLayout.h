#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"

namespace platform::graphics {

// How drawText breaks and places text (shared by the Cairo context and
// callers that need the size of a text before drawing it).
struct TextLine {
    std::string text;
    double width = 0.0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    double ascent = 0.0;      // points above the first baseline
    double descent = 0.0;     // points below a baseline
    double lineHeight = 0.0;  // baseline to baseline
    // Widest line by its height: the number of lines times the line height.
    Size size() const;
};

// Greedy word wrap at `maxWidth` (<= 0: no wrapping); explicit newlines break lines.
TextLayout layoutText(std::string_view text, double maxWidth, const TextStyle& style);

// Size of the laid-out text, the way drawText would place it in a box of that width.
Size measureText(std::string_view text, double maxWidth, const TextStyle& style);

// The family that will actually be used: the requested one when fontconfig
// has it, else "DejaVu Sans".
std::string resolvedFontFamily(const std::string& requested);

}  // namespace platform::graphics
