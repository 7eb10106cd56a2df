#pragma once

#include <cstdint>
#include <vector>

// Gaussian blur of an 8-bit alpha plane, internal to platform/graphics.
namespace platform::graphics::shadow_blur {

// Working memory of a blur, kept by a caller that blurs often so that large
// buffers are not given back and taken again for every shadow.
struct BlurScratch {
    std::vector<float> window, pass, line, kept;
};

// Blurs the plane (width x height, row-major) in place with a Gaussian of
// the given standard deviation in pixels, approximated by three successive
// box blurs whose combined variance equals sigma squared. Outside the plane
// counts as transparent. sigma below 0.1 leaves the plane as it is.
void blurAlpha(std::vector<uint8_t>& plane, int width, int height, double sigma, BlurScratch& scratch);

// Wide blurs are made on a grid coarser than the pixels by this factor (1, 2
// or 4; cells averaging factor x factor pixels) and drawn back scaled with
// bilinear filtering: the Gaussian hides the coarser grid, and the work and
// memory shrink by the factor's square.
int reductionFor(double sigma);

// Blurs a grid of floats (width x height, row-major) in place with three
// box passes (sigma of at least 3); outside the grid counts as zero.
void boxBlur(float* grid, int width, int height, double sigma, BlurScratch& scratch);

// Widths (odd) of the three boxes for sigma.
std::vector<int> boxWidths(double sigma);

}  // namespace platform::graphics::shadow_blur
