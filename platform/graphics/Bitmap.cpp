/*
 * Reads facts back from a rasterized Bitmap: the box of pixels at or above an alpha threshold,
 * that box in design points, and un-premultiplied colours by pixel or by design point. The
 * design-space helpers build on the pixel ones, dividing or multiplying by the bitmap's scale and
 * flipping rows, since pixels run top row first while design y grows upward.
 */
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace platform::graphics {

uint32_t Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    // Guards against a pixel vector shorter than width times height.
    return index < pixels.size() ? pixels[index] : 0;
}

std::optional<PixelBox> coverageBox(const Bitmap& bitmap, int minAlpha) {
    // A minAlpha of 0 still skips fully transparent pixels.
    int threshold = std::max(1, minAlpha);
    // Starts inverted so the first counted pixel sets every edge.
    PixelBox box{bitmap.width, bitmap.height, 0, 0};
    bool any = false;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.alphaAt(x, y) < threshold) continue;
            any = true;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    if (!any) return std::nullopt;
    return box;
}

std::optional<Rect> coverageRect(const Bitmap& bitmap, int minAlpha) {
    auto box = coverageBox(bitmap, minAlpha);
    if (!box) return std::nullopt;
    double s = bitmap.scale > 0 ? bitmap.scale : 1.0;
    // Height 10, scale 2, bottom 8: y = (10 - 8) / 2 = 1.
    return Rect{box->left / s, (bitmap.height - box->bottom) / s, box->width() / s, box->height() / s};
}

Color colorAt(const Bitmap& bitmap, int x, int y) {
    uint32_t p = bitmap.pixel(x, y);
    double a = ((p >> 24) & 0xff) / 255.0;
    if (a == 0) return Color::clear();
    // Clamped because a premultiplied channel may exceed its alpha.
    auto channel = [&](int shift) { return std::min(1.0, ((p >> shift) & 0xff) / 255.0 / a); };
    return {channel(16), channel(8), channel(0), a};
}

Color colorAtPoint(const Bitmap& bitmap, Point p) {
    double s = bitmap.scale > 0 ? bitmap.scale : 1.0;
    int x = static_cast<int>(std::floor(p.x * s));
    // With scale 1, p.y 0.5 lands in the bottom row, height - 1.
    int y = bitmap.height - 1 - static_cast<int>(std::floor(p.y * s));
    return colorAt(bitmap, x, y);
}

}  // namespace platform::graphics
