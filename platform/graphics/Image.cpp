/*
 * Runs an image's handler on demand: in a caller's context, stretched into a rectangle, or into an
 * offscreen Cairo context sized by pixelSizeFor, from which a bitmap or PNG bytes are taken.
 */
#include "platform/graphics/Image.h"

#include <cmath>

#include "platform/graphics/CairoContext.h"

namespace platform::graphics {

PixelSize pixelSizeFor(Size points, double scale) {
    constexpr double kMaxSide = 32767;
    // Subtracting 1e-9 keeps a product just above a whole number from gaining a pixel:
    // 12.0000000001 becomes 11.9999999991, whose ceiling is 12.
    double w = std::ceil(points.width * scale - 1e-9);
    double h = std::ceil(points.height * scale - 1e-9);
    // The negated test also refuses NaN; 20 points at scale 2000 gives 40000 pixels, so {0, 0}.
    if (!(std::isfinite(w) && std::isfinite(h) && scale > 0 && w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide))
        return {};
    return {static_cast<int>(w), static_cast<int>(h)};
}

Image::Image(Size size, DrawingHandler handler) : size_(size), handler_(std::move(handler)) {}

platform::Ref<Image> Image::make(Size size, DrawingHandler handler) {
    return std::make_shared<Image>(size, std::move(handler));
}

bool Image::draw(Context& ctx) const { return handler_ ? handler_(ctx) : false; }

bool Image::drawInRect(Context& ctx, Rect rect) const {
    // A zero size would divide by zero below. Example: a 16 x 16 image into (10, 20, 32, 48)
    // translates by (10, 20) and scales by (2, 3).
    if (!handler_ || size_.width <= 0 || size_.height <= 0) return false;
    ctx.saveGState();
    ctx.translate(rect.x, rect.y);
    ctx.scale(rect.width / size_.width, rect.height / size_.height);
    bool ok = handler_(ctx);
    ctx.restoreGState();
    return ok;
}

std::optional<Bitmap> Image::rasterize(double scale) const {
    PixelSize pixels = pixelSizeFor(size_, scale);
    if (pixels.width == 0 || !handler_) return std::nullopt;
    CairoContext ctx(pixels.width, pixels.height, scale);
    if (!ctx.isValid() || !handler_(ctx)) return std::nullopt;
    return ctx.bitmap();
}

std::vector<unsigned char> Image::encodePNG(double scale) const {
    PixelSize pixels = pixelSizeFor(size_, scale);
    if (pixels.width == 0 || !handler_) return {};
    CairoContext ctx(pixels.width, pixels.height, scale);
    if (!ctx.isValid() || !handler_(ctx)) return {};
    return ctx.encodePNG();
}

}  // namespace platform::graphics
