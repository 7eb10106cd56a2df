#pragma once

#include <string>

#include "platform/graphics/Color.h"
#include "platform/host/xfce/XfconfChannel.h"

namespace platform::host::panel {

// What the Xfce panel the item sits on draws behind it, by the panel's own
// settings: the GTK theme (in its dark variant where the panel's dark mode
// asks for it), a colour of its own, or a picture.
struct XfcePanelBackground {
    enum class Kind { Theme, Colour, Picture };
    Kind kind = Kind::Theme;
    bool darkVariant = false;
    graphics::Color colour;  // Kind::Colour
    std::string panel;       // "panel-1"; empty where the channel names none
    // Its own colour mostly see-through: the desktop behind it shows more
    // than the colour does.
    bool seeThrough() const { return kind == Kind::Colour && colour.a < 0.5; }
    // Its own colour, not quite opaque: the desktop behind it shows at all.
    bool showsBehind() const { return kind == Kind::Colour && colour.a < 1.0; }
    bool operator==(const XfcePanelBackground&) const = default;
};

// Read from the panel's settings channel: of the panel holding the tray (the
// first panel where no panel holds one).
XfcePanelBackground xfcePanelBackgroundOf(const xfce::XfconfProperties& panelSettings);

// What the log says of it.
std::string describe(const XfcePanelBackground& background);

}  // namespace platform::host::panel
