#pragma once

#include <cmath>
#include <cstdint>

// The cursor mover keeps this far from the main screen's top and right edges.
inline constexpr double kCursorMoverInset = 25.0;

// A screen length minus the inset, as a whole number of points; a missing or
// too small screen gives 0 rather than a wrapped-around bound.
inline uint64_t cursorBound(double length) {
    const double bound = std::trunc(length - kCursorMoverInset);
    return std::isfinite(bound) && bound > 0.0 ? static_cast<uint64_t>(bound) : 0;
}
