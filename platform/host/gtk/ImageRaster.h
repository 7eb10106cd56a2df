#pragma once

#include <cairo.h>
#include <gdk/gdk.h>

#include "platform/graphics/Image.h"

namespace platform::host::gtk {

// The image's Cairo raster at the scale, as a surface or a pixbuf (the
// caller owns it); nullptr when the image draws nothing usable. A template
// image is tinted with the colour (its alpha only counts).
cairo_surface_t* imageSurface(const graphics::Image& image, double scale, const GdkRGBA* templateTint = nullptr);
GdkPixbuf* imagePixbuf(const graphics::Image& image, double scale, const GdkRGBA* templateTint = nullptr);

}  // namespace platform::host::gtk
