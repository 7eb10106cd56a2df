/*
 * Builds Images from PNG bytes, Cairo image surfaces and bitmaps, and shrinks oversized images.
 * PNG bytes first pass a header check against PngLimits, then Cairo decodes them from memory
 * through readFrom. The decoded surface is painted into an ARGB32 Bitmap, and imageOfBitmap wraps
 * that bitmap in an Image whose handler redraws the shared pixels. Failures return null and,
 * through refuse, leave a reason in the caller's string when one is given.
 */
#include "platform/graphics/PngImage.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace platform::graphics {

namespace {

constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores integers most significant byte first: bytes 00 00 01 00 give 256.
uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Cursor over the caller's bytes, advanced by readFrom; the span must outlive the decode.
struct Reader {
    std::span<const unsigned char> data;
    std::size_t offset = 0;
};

// Cairo's stream callback: copies exactly length bytes or fails the decode. The subtraction cannot
// wrap, since offset only grows when enough bytes remain.
cairo_status_t readFrom(void* closure, unsigned char* out, unsigned int length) {
    auto& reader = *static_cast<Reader*>(closure);
    if (reader.data.size() - reader.offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(out, reader.data.data() + reader.offset, length);
    reader.offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Answers false so callers can return its result directly; a null problem is skipped.
bool refuse(std::string* problem, const char* why) {
    if (problem != nullptr) {
        *problem = why;
    }
    return false;
}

// The header's picture size, read before decoding so that a huge picture is
// refused without its pixels ever being allocated.
bool headerWithinLimits(std::span<const unsigned char> data, const PngLimits& limits, std::string* problem) {
    if (data.size() > limits.maxBytes) {
        return refuse(problem, "the data is too large");
    }
    // Signature, the first chunk's length and type, then width and height.
    constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 8;
    if (data.size() < kHeaderEnd || !hasPNGSignature(data) || std::memcmp(data.data() + 12, "IHDR", 4) != 0) {
        return refuse(problem, "the data is not a PNG");
    }
    const uint32_t width = bigEndian32(data.data() + 16);
    const uint32_t height = bigEndian32(data.data() + 20);
    if (width == 0 || height == 0) {
        return refuse(problem, "the picture is empty");
    }
    // The header values are compared as unsigned so a width above 2^31 is not read as a negative
    // int.
    if (width > static_cast<uint32_t>(limits.maxWidth) || height > static_cast<uint32_t>(limits.maxHeight)) {
        return refuse(problem, "the picture is too large");
    }
    return true;
}

}  // namespace

bool hasPNGSignature(std::span<const unsigned char> data) {
    return data.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), data.begin());
}

Ref<Image> imageOfBitmap(Bitmap bitmap) {
    // The negated test also refuses a NaN scale. Example: 200 x 100 pixels at scale 2 gives a 100
    // x 50 point image.
    if (bitmap.isEmpty() || !(bitmap.scale > 0)) {
        return nullptr;
    }
    const Size size{bitmap.width / bitmap.scale, bitmap.height / bitmap.scale};
    // Held by a shared pointer so the handler and its copies share one bitmap instead of copying
    // the pixels.
    auto pixels = std::make_shared<const Bitmap>(std::move(bitmap));
    return Image::make(size, [pixels, size](Context& ctx) {
        ctx.drawBitmap(*pixels, {0, 0, size.width, size.height});
        return true;
    });
}

Ref<Image> imageFromPNG(std::span<const unsigned char> data, const PngLimits& limits, std::string* problem) {
    if (!headerWithinLimits(data, limits, problem)) {
        return nullptr;
    }
    Reader reader{data};
    cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(readFrom, &reader);
    // Cairo answers a failed decode with an error surface, which still has to be destroyed; the
    // holder does so on every return.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> decodedHolder(decoded, cairo_surface_destroy);
    if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
        refuse(problem, "the PNG data is damaged");
        return nullptr;
    }
    // The decoded surface may be in any format Cairo chooses, and its real size is checked again
    // there.
    return imageOfSurface(decoded, limits, problem);
}

Ref<Image> imageOfSurface(cairo_surface_t* surface, const PngLimits& limits, std::string* problem) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        refuse(problem, "the picture could not be held");
        return nullptr;
    }
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight) {
        refuse(problem, "the picture is too large");
        return nullptr;
    }
    // Whatever format the surface holds, the pixels end up premultiplied ARGB.
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // Cairo writes straight into bitmap.pixels, which were zeroed so the target starts fully
    // transparent.
    cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap.pixels.data()),
                                                                  CAIRO_FORMAT_ARGB32, width, height, width * 4);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> targetHolder(target, cairo_surface_destroy);
    if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
        refuse(problem, "the picture could not be held");
        return nullptr;
    }
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, surface, 0, 0);
    // SOURCE replaces rather than blends, so the target becomes a copy of the surface converted to
    // ARGB32.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    const bool painted = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Flushing makes Cairo's writes visible in the buffer before the pixels are handed on.
    cairo_surface_flush(target);
    if (!painted) {
        refuse(problem, "the picture could not be held");
        return nullptr;
    }
    return imageOfBitmap(std::move(bitmap));
}

// Example: a 2000 x 1000 image with maxPixels 500 rasterizes at 500 / 2000 = 0.25 into 500 x 250
// pixels.
Ref<Image> imageFittedWithin(const Ref<Image>& image, int maxPixels) {
    if (!image || maxPixels <= 0) {
        return image;
    }
    const double longer = std::max(image->size().width, image->size().height);
    // The negated test also answers NaN sizes unchanged.
    if (!(longer > maxPixels)) {
        return image;
    }
    auto bitmap = image->rasterize(maxPixels / longer);
    if (!bitmap) {
        return image;
    }
    // Scale 1 makes the new image's point size equal its pixel size, 500 x 250 in the example.
    bitmap->scale = 1.0;
    auto fitted = imageOfBitmap(std::move(*bitmap));
    return fitted ? fitted : image;
}

}  // namespace platform::graphics
