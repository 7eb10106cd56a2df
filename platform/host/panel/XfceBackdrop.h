#pragma once

#include <optional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/host/xfce/XfconfChannel.h"

namespace platform::host::panel {

// What Xfce's desktop draws behind the panel, by its settings channel
// (xfce4-desktop): the backdrop of the first monitor's first workspace.
struct XfceBackdrop {
    enum class Kind { Unknown, Colour, Picture };
    Kind kind = Kind::Unknown;  // Unknown: the desktop keeps no backdrop settings
    graphics::Color colour;     // Kind::Colour: a gradient's middle
    bool operator==(const XfceBackdrop&) const = default;
};

XfceBackdrop xfceBackdropOf(const xfce::XfconfProperties& desktopSettings);

// What the log says of it.
std::string describe(const XfceBackdrop& backdrop);

}  // namespace platform::host::panel
