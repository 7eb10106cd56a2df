/*
 * Blends two straight colours per component, alpha included: half of the way from opaque black to
 * clear gives {0, 0, 0, 0.5}.
 */
#include "platform/graphics/Color.h"

#include <algorithm>

namespace platform::graphics {

Color Color::blended(double fraction, const Color& other) const {
    double f = std::clamp(fraction, 0.0, 1.0);
    auto mix = [f](double x, double y) { return x + (y - x) * f; };
    return {mix(r, other.r), mix(g, other.g), mix(b, other.b), mix(a, other.a)};
}

}  // namespace platform::graphics
