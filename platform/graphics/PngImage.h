#pragma once

#include <cairo.h>

#include <cstddef>
#include <span>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

namespace platform::graphics {

// What a PNG from outside may be: bigger data or pictures are refused before
// any pixel is decoded.
struct PngLimits {
    std::size_t maxBytes = 16u << 20;
    int maxWidth = 4096;
    int maxHeight = 4096;
};

// The picture held by PNG bytes, one point per pixel; nothing when the data is
// not a PNG, is damaged or exceeds the limits (the reason in *problem when
// given). The pixels are decoded once and kept by the image.
Ref<Image> imageFromPNG(std::span<const unsigned char> data, const PngLimits& limits = {},
                        std::string* problem = nullptr);

// Whether the data begins as every PNG does.
bool hasPNGSignature(std::span<const unsigned char> data);

// The picture of a Cairo image surface's pixels (copied), one point per pixel,
// under the same picture-size limits as a PNG's.
Ref<Image> imageOfSurface(cairo_surface_t* surface, const PngLimits& limits = {}, std::string* problem = nullptr);

// An image that paints the bitmap's pixels over its whole canvas; its size is
// the bitmap's pixel size divided by the bitmap's scale.
Ref<Image> imageOfBitmap(Bitmap bitmap);

// The image drawn once into a bitmap of at most maxPixels on its longer side
// (one point per pixel), so that what is kept of a large picture is no larger
// than it is ever shown; a smaller image is answered as it is, and so is one
// that cannot be drawn.
Ref<Image> imageFittedWithin(const Ref<Image>& image, int maxPixels);

}  // namespace platform::graphics
