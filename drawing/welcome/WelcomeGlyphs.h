#pragma once

#include <cstdint>

// The glyph outlines of the welcome lettering. The table is made at build
// time by tools/welcome_glyphs.cpp from the typeface files and compiled into
// the drawing library; it is never kept in the source tree. Coordinates are
// font units, y up; every contour is closed, outer contours run
// counter-clockwise and counters clockwise.
namespace drawing::welcome::glyphs {

struct Segment {
    enum Kind : std::uint8_t { Move, Line, Curve, Close };
    Kind kind;
    // Move and Line: the point in (x, y). Curve: the end point, then the two
    // control points. Close: unused.
    float x, y, c1x, c1y, c2x, c2y;
};

struct Glyph {
    char32_t character;
    float advance;
    // Tight bounds of the outline (zero for a glyph without ink).
    float xMin, yMin, xMax, yMax;
    const Segment* segments;
    int segmentCount;
};

struct Face {
    const char* name;
    float unitsPerEm;
    // Measured from the outlines: the flat top of H and of x.
    float capHeight;
    float xHeight;
    // Sorted by character.
    const Glyph* glyphs;
    int glyphCount;
};

const Face& regularFace();
const Face& boldFace();

}  // namespace drawing::welcome::glyphs
