#pragma once

#include <gtk/gtk.h>

#include <optional>

namespace platform::host::gtk {

// Where a popover of the status item, a window of its own, opens: its top
// edge centred just below the point the panel last reported for the item (in
// the screen's device pixels), else below the pointer; whole on the work area
// of the monitor there, and above the point where there is no room below it
// (a panel at the screen's bottom edge). Its top-left corner.
GdkPoint popoverOriginBelow(std::optional<GdkPoint> reported, int width, int height);

}  // namespace platform::host::gtk
