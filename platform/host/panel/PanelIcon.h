#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/Appearance.h"

namespace platform::host::panel {

// One picture of the status icon as the panel takes it: width, height, and
// ARGB pixels of 32 bits each in network byte order (not premultiplied).
struct PanelPixmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> argb;
    bool operator==(const PanelPixmap&) const = default;
};

// Heights in pixels the panels of today draw status icons at, at scale 1 and
// at scale 2 (a tray at twice the scale asks for 44 and 64), so that no panel
// has to enlarge a small picture.
inline constexpr int kPanelIconHeights[] = {16, 22, 24, 32, 44, 48, 64};

// The image at each panel height. A template image takes an ink that reads
// on a panel of that look (not the application's style: a light application
// may sit on a dark panel); a dimmed one is drawn at half strength.
std::vector<PanelPixmap> panelPixmaps(const graphics::Image& image, ui::Appearance panelLook, bool dimmed);

// For a panel that shows an item's picture alone, in a square slot: each
// picture made square, the title (a few characters: the minutes left) drawn
// across it as large as the square holds, in the same ink as the icon, and the
// picture faint behind it. The pictures as they are without a title.
std::vector<PanelPixmap> withTitleDrawnIn(const std::vector<PanelPixmap>& pictures, std::string_view title,
                                          ui::Appearance appearance, bool dimmed);

// The grey of the ink on a panel of that look.
uint8_t panelInk(ui::Appearance panelLook);

}  // namespace platform::host::panel
