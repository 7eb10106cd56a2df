#include "platform/host/panel/PanelIcon.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/graphics/TextLayout.h"

namespace platform::host::panel {

namespace {

// The ink on each look of panel: black on a light panel, as only black keeps
// the dimmed icon (at half strength) at 3:1 there; near-white on a dark one.
constexpr uint8_t kInkOnLightPanel = 0x00;
constexpr uint8_t kInkOnDarkPanel = 0xf2;
// The picture behind a title, so faint that the title reads over it.
constexpr uint32_t kFaintPicture = 64;  // of 255
// The title's letters: narrow and bold, to be read at a panel's 16 to 24 pixels.
constexpr const char* kTitleFamily = "DejaVu Sans Condensed";
// The part of the square the title may fill, across and up.
constexpr double kTitleWidth = 1.0;
constexpr double kTitleHeight = 0.8;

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

// The title in the square, as large as it fits, centred.
std::optional<graphics::Bitmap> titleLetters(std::string_view title, int side, uint8_t tint) {
    const double shade = tint / 255.0;
    graphics::TextStyle style;
    style.family = kTitleFamily;
    style.bold = true;
    style.alignment = graphics::TextAlignment::Center;
    style.color = {shade, shade, shade, 1.0};
    style.size = side;
    const graphics::TextLayout measured = graphics::layoutText(title, 0, style);
    const graphics::Size size = measured.size();
    if (!(size.width > 0.0) || !(measured.ascent > 0.0)) return std::nullopt;
    // Digits and letters stand on the baseline: the ascent is what shows.
    style.size = side * std::min(kTitleWidth * side / size.width, kTitleHeight * side / measured.ascent);
    const auto letters = graphics::Image::make(
        {static_cast<double>(side), static_cast<double>(side)},
        [title = std::string(title), style, side](graphics::Context& ctx) {
            const graphics::TextLayout shown = graphics::layoutText(title, 0, style);
            // Design coordinates grow upward: the box's bottom sits so that
            // the ascent is centred in the square.
            const double top = (side + shown.ascent) / 2.0;
            ctx.drawText(title, {0, top - shown.lineHeight, static_cast<double>(side), shown.lineHeight}, style);
            return true;
        });
    return letters->rasterize(1.0);
}

}  // namespace

uint8_t panelInk(ui::Appearance panelLook) {
    return panelLook == ui::Appearance::Dark ? kInkOnDarkPanel : kInkOnLightPanel;
}

std::vector<PanelPixmap> withTitleDrawnIn(const std::vector<PanelPixmap>& pictures, std::string_view title,
                                          ui::Appearance appearance, bool dimmed) {
    if (title.empty()) return pictures;
    const uint8_t tint = panelInk(appearance);
    std::vector<PanelPixmap> titled;
    titled.reserve(pictures.size());
    for (const PanelPixmap& picture : pictures) {
        const int side = picture.height;
        const auto bitmap = titleLetters(title, side, tint);
        if (!bitmap || bitmap->width != side || bitmap->height != side) return pictures;
        PanelPixmap square = pixmapOf(*bitmap, false, tint, dimmed);
        // The picture, faint and centred, behind the letters.
        const int left = (side - picture.width) / 2;
        for (int y = 0; y < side; ++y) {
            for (int x = std::max(0, left); x < std::min(side, left + picture.width); ++x) {
                const uint8_t* under = &picture.argb[(static_cast<size_t>(y) * picture.width + (x - left)) * 4];
                uint8_t* over = &square.argb[(static_cast<size_t>(y) * side + x) * 4];
                const uint32_t behind = under[0] * kFaintPicture / 255;
                const uint32_t front = over[0];
                const uint32_t alpha = front + behind * (255 - front) / 255;
                if (alpha == 0) continue;
                for (int c = 1; c < 4; ++c) {
                    over[c] = static_cast<uint8_t>((over[c] * front + under[c] * behind * (255 - front) / 255) / alpha);
                }
                over[0] = static_cast<uint8_t>(alpha);
            }
        }
        titled.push_back(std::move(square));
    }
    return titled;
}

std::vector<PanelPixmap> panelPixmaps(const graphics::Image& image, ui::Appearance panelLook, bool dimmed) {
    std::vector<PanelPixmap> pixmaps;
    const double height = image.size().height;
    if (!(height > 0.0)) return pixmaps;
    const uint8_t tint = panelInk(panelLook);
    for (const int pixels : kPanelIconHeights) {
        const auto bitmap = image.rasterize(pixels / height);
        if (bitmap && !bitmap->isEmpty()) pixmaps.push_back(pixmapOf(*bitmap, image.isTemplate(), tint, dimmed));
    }
    return pixmaps;
}

}  // namespace platform::host::panel
