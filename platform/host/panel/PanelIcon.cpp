#include "platform/host/panel/PanelIcon.h"

namespace platform::host::panel {

namespace {

// The panel's text colour in each appearance.
constexpr uint8_t kLightPanelText = 0x2e;
constexpr uint8_t kDarkPanelText = 0xf2;

PanelPixmap pixmapOf(const graphics::Bitmap& bitmap, bool isTemplate, uint8_t tint, bool dimmed) {
    PanelPixmap pixmap{bitmap.width, bitmap.height, {}};
    pixmap.argb.reserve(bitmap.pixels.size() * 4);
    for (const uint32_t pixel : bitmap.pixels) {
        uint32_t alpha = pixel >> 24;
        uint32_t red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
        if (isTemplate) {
            red = green = blue = tint;
        } else if (alpha != 0) {
            // The drawing kit's pixels are premultiplied; the panel's are not.
            red = red * 255 / alpha, green = green * 255 / alpha, blue = blue * 255 / alpha;
        }
        if (dimmed) alpha /= 2;
        if (alpha == 0) red = green = blue = 0;
        pixmap.argb.insert(pixmap.argb.end(), {static_cast<uint8_t>(alpha), static_cast<uint8_t>(red),
                                               static_cast<uint8_t>(green), static_cast<uint8_t>(blue)});
    }
    return pixmap;
}

}  // namespace

std::vector<PanelPixmap> panelPixmaps(const graphics::Image& image, ui::Appearance appearance, bool dimmed) {
    std::vector<PanelPixmap> pixmaps;
    const double height = image.size().height;
    if (!(height > 0.0)) return pixmaps;
    const uint8_t tint = appearance == ui::Appearance::Dark ? kDarkPanelText : kLightPanelText;
    for (const int pixels : kPanelIconHeights) {
        const auto bitmap = image.rasterize(pixels / height);
        if (bitmap && !bitmap->isEmpty()) pixmaps.push_back(pixmapOf(*bitmap, image.isTemplate(), tint, dimmed));
    }
    return pixmaps;
}

}  // namespace platform::host::panel
