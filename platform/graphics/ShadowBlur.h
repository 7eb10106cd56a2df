#pragma once

#include <cstdint>
#include <vector>

// Gaussian blur of an 8-bit alpha plane, internal to platform/graphics.
namespace platform::graphics::shadow_blur {

// Blurs the plane (width x height, row-major) in place with a Gaussian of
// the given standard deviation in pixels, approximated by three successive
// box blurs whose combined variance equals sigma squared. Outside the plane
// counts as transparent. sigma below 0.1 leaves the plane as it is.
void blurAlpha(std::vector<uint8_t>& plane, int width, int height, double sigma);

// Widths (odd) of the three boxes for sigma.
std::vector<int> boxWidths(double sigma);

}  // namespace platform::graphics::shadow_blur
