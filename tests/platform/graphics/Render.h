#pragma once

#include <functional>

#include "platform/graphics/CairoContext.h"
#include "platform/graphics/Image.h"

namespace graphics_test {

using namespace platform::graphics;

// Paints into a clear canvas of `points` at `scale` pixels per point (the
// pixels counted as an image of that size counts them) and answers the pixels.
inline Bitmap render(Size points, double scale, const std::function<void(Context&)>& paint) {
    const PixelSize pixels = pixelSizeFor(points, scale);
    CairoContext ctx(pixels.width, pixels.height, scale);
    paint(ctx);
    return ctx.bitmap();
}

inline int alphaAtPoint(const Bitmap& b, Point p) { return static_cast<int>(colorAtPoint(b, p).a * 255 + 0.5); }

}  // namespace graphics_test
