#pragma once

#include <cairo.h>

#include <string_view>

#include "platform/graphics/TextLayout.h"

// Text through Cairo's font API (fontconfig and FreeType underneath), shared
// by the Cairo context and text measurement. Internal to platform/graphics.
namespace platform::graphics::cairo_text {

// Selects the style's face and size on the context, with unhinted metrics so
// that widths do not depend on the device scale.
void selectFont(cairo_t* cr, const TextStyle& style);

// Lays the text out with the font selected on `cr` (user-space units).
TextLayout layout(cairo_t* cr, std::string_view text, double maxWidth);

}  // namespace platform::graphics::cairo_text
