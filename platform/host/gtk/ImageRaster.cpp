/*
 * Rasterizes a graphics::Image at a given scale into a Cairo ARGB32 image surface, copying the
 * bitmap row by row or repainting a template image in a tint colour, and can turn that surface
 * into a GdkPixbuf. imagePixbuf builds on imageSurface and releases the intermediate surface
 * itself.
 */
#include "platform/host/gtk/ImageRaster.h"

#include <gdk/gdk.h>

#include <cstring>

namespace platform::host::gtk {

namespace {

// Keeps the pixel's alpha and replaces its colour with the tint, premultiplied by that alpha as
// Cairo's ARGB32 expects: alpha 128 with tint red 0.5 gives 0.5 * 128 + 0.5 = 64.5, truncated to
// 64.
uint32_t tinted(uint32_t pixel, const GdkRGBA& tint) {
    const uint32_t alpha = pixel >> 24;
    const auto channel = [alpha](double value) { return static_cast<uint32_t>(value * alpha + 0.5); };
    return (alpha << 24) | (channel(tint.red) << 16) | (channel(tint.green) << 8) | channel(tint.blue);
}

}  // namespace

cairo_surface_t* imageSurface(const graphics::Image& image, double scale, const GdkRGBA* templateTint) {
    const auto bitmap = image.rasterize(scale);
    if (!bitmap || bitmap->isEmpty()) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap->width, bitmap->height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo wants pending drawing flushed before its pixel memory is written directly, and
    // mark_dirty afterwards.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are addressed through Cairo's stride, which can exceed width * 4, while the bitmap's
    // rows are packed at exactly width words.
    const int stride = cairo_image_surface_get_stride(surface);
    const bool tint = templateTint != nullptr && image.isTemplate();
    for (int y = 0; y < bitmap->height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        const uint32_t* source = bitmap->pixels.data() + static_cast<ptrdiff_t>(y) * bitmap->width;
        if (tint) {
            for (int x = 0; x < bitmap->width; ++x) {
                row[x] = tinted(source[x], *templateTint);
            }
        } else {
            std::memcpy(row, source, static_cast<size_t>(bitmap->width) * sizeof(uint32_t));
        }
    }
    cairo_surface_mark_dirty(surface);
    // With the device scale set, a 64-pixel bitmap at scale 2 spans 32 units in user space, the
    // image's own size.
    cairo_surface_set_device_scale(surface, scale, scale);
    return surface;
}

GdkPixbuf* imagePixbuf(const graphics::Image& image, double scale, const GdkRGBA* templateTint) {
    cairo_surface_t* surface = imageSurface(image, scale, templateTint);
    if (surface == nullptr) {
        return nullptr;
    }
    // The pixbuf takes the surface's full pixel size.
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, cairo_image_surface_get_width(surface),
                                                    cairo_image_surface_get_height(surface));
    cairo_surface_destroy(surface);
    return pixbuf;
}

}  // namespace platform::host::gtk
