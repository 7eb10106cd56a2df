#pragma once

#include <functional>

#include "platform/graphics/CairoContext.h"

namespace graphics_test {

using namespace platform::graphics;

// Paints into a fresh canvas of `points` at `scale` and answers the pixels.
inline Bitmap render(Size points, double scale, const std::function<void(Context&)>& paint) {
    CairoContext ctx(static_cast<int>(points.width * scale), static_cast<int>(points.height * scale), scale);
    paint(ctx);
    return ctx.bitmap();
}

inline int alphaAtPoint(const Bitmap& b, Point p) { return static_cast<int>(colorAtPoint(b, p).a * 255 + 0.5); }

}  // namespace graphics_test
