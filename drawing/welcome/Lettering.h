#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"

// The lettering of the welcome illustrations: texts drawn as filled glyph
// outlines of one sans-serif typeface in a regular and a bold weight, never
// as text. Every glyph is one path filled by the non-zero rule, its outer
// contours counter-clockwise (y up) and its counters clockwise. Within a
// weight and a size a character has one outline wherever it stands: each
// occurrence is the same outline moved.
namespace drawing::welcome {

enum class Weight { Regular, Bold };

// Where a line of text goes and how large it is.
struct LineMetrics {
    // The size: set one of the two. `capHeight` is the height of the flat
    // tops of the capitals (H) above the baseline, `xHeight` that of the
    // flat-topped lower-case letters (x); the other stays 0.
    double capHeight = 0;
    double xHeight = 0;
    // The baseline the letters without descender or overshoot stand on.
    double baseline = 0;
    // The leftmost ink of the first glyph.
    double left = 0;
    // The rightmost ink of the last glyph. When given, the spacing between
    // neighbouring letters is widened or narrowed evenly so that the line
    // ends there; the letters themselves keep their outlines.
    std::optional<double> right;
    // Optional: the leftmost ink of each word after the first, in order.
    // Each word then begins exactly there (the spaces give way), and a
    // `right` fits the spacing by the last word.
    std::vector<double> wordStarts;
    // Extra space between neighbouring letters, design units, for a line
    // without `right` (so that two runs of one row can share the spacing).
    double tracking = 0;
    // Added to the advance of every space, design units (negative narrows
    // the word spaces of a face whose spaces are wider than a line needs).
    double wordSpacing = 0;
    // With `wordStarts`: the letter spacing of each word before the last is
    // fitted on its own so that its ink ends this far before the next word
    // begins (the last word follows `right`, or the line's spacing).
    std::optional<double> wordGap;
};

// A line laid out: one path per glyph in reading order (spaces draw nothing
// and have no path).
class TextLine {
public:
    TextLine() = default;
    explicit TextLine(std::vector<platform::graphics::BezierPath> glyphs, double tracking = 0);

    const std::vector<platform::graphics::BezierPath>& glyphs() const { return glyphs_; }
    // The tight bounds of the ink; the zero rectangle for an empty line.
    platform::graphics::Rect ink() const;
    // All glyphs as one path (the contours keep their directions).
    platform::graphics::BezierPath combined() const;
    TextLine movedBy(double dx, double dy) const;
    // The extra space between neighbouring letters the line was laid out with.
    double tracking() const { return tracking_; }

    // Fills each glyph once, left to right, in `colour`.
    void fill(platform::graphics::Context& ctx, platform::graphics::Color colour) const;

private:
    std::vector<platform::graphics::BezierPath> glyphs_;
    double tracking_ = 0;
};

// Lays `text` (UTF-8) out on one line. Characters the typeface table lacks
// are skipped with the advance of a space.
TextLine layOutLine(std::string_view text, Weight weight, const LineMetrics& metrics);

// One character scaled so that its ink fills `box` exactly (each axis by its
// own factor). For signs drawn at a size of their own, such as the command
// sign of a key equivalent. An unknown character gives an empty path.
platform::graphics::BezierPath glyphInBox(std::string_view character, Weight weight, platform::graphics::Rect box);

// The scale from font units to design units that gives the line metrics'
// cap height or x-height in this weight.
double letteringScale(Weight weight, const LineMetrics& metrics);

}  // namespace drawing::welcome
