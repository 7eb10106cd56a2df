#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace platform::graphics {

// Pixels of a rasterized drawing: premultiplied ARGB (alpha in the top
// byte), row-major with the top row first, `scale` pixels per point.
struct Bitmap {
    int width = 0;
    int height = 0;
    double scale = 1.0;
    std::vector<uint32_t> pixels;

    // 0 (transparent) outside the bitmap.
    uint32_t pixel(int x, int y) const;
    uint8_t alphaAt(int x, int y) const { return static_cast<uint8_t>(pixel(x, y) >> 24); }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    bool operator==(const Bitmap&) const = default;
};

// Pixel bounds with the top row first; right and bottom are exclusive.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const PixelBox&) const = default;
};

// Test helpers.
// Pixels whose alpha is at least minAlpha (0..255); nullopt when none.
std::optional<PixelBox> coverageBox(const Bitmap& bitmap, int minAlpha = 1);
// The same bounds in design points (origin bottom-left, y up).
std::optional<Rect> coverageRect(const Bitmap& bitmap, int minAlpha = 1);
// Un-premultiplied colour of the pixel at (x, y), top row first; clear outside.
Color colorAt(const Bitmap& bitmap, int x, int y);
// Colour of the pixel holding the design point p (y up, in points).
Color colorAtPoint(const Bitmap& bitmap, Point p);

}  // namespace platform::graphics
