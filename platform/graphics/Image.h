#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"

namespace platform::graphics {

// A picture made by code: a size in points and a drawing handler that paints
// the picture in its own design space (0, 0, width, height), run whenever
// pixels are needed. It holds no pixels itself. The template flag tells
// whoever shows the image to use only its alpha (tinted by the viewer).
class Image : public platform::Object {
public:
    // The handler answers false when it could not draw.
    using DrawingHandler = std::function<bool(Context&)>;

    Image(Size size, DrawingHandler handler);
    static platform::Ref<Image> make(Size size, DrawingHandler handler);

    Size size() const { return size_; }
    bool isTemplate() const { return template_; }
    void setTemplate(bool isTemplate) { template_ = isTemplate; }

    // Runs the handler with the image's canvas mapped onto `rect` of the
    // given context (stretched on both axes); the state is restored after.
    bool drawInRect(Context& ctx, Rect rect) const;
    // Runs the handler directly in the context's current space.
    bool draw(Context& ctx) const;

    // Pixels at `scale` pixels per point: ceil(width x scale) by
    // ceil(height x scale). nullopt when the size or scale is unusable or
    // the handler answers false.
    std::optional<Bitmap> rasterize(double scale) const;
    // PNG bytes of rasterize(scale); empty on failure.
    std::vector<unsigned char> encodePNG(double scale) const;

private:
    Size size_;
    DrawingHandler handler_;
    bool template_ = false;
};

// Pixel size an image of `points` gets at `scale`; {0, 0} when unusable
// (non-finite, not positive, or over 32767 pixels on a side).
struct PixelSize {
    int width = 0;
    int height = 0;
};
PixelSize pixelSizeFor(Size points, double scale);

}  // namespace platform::graphics
