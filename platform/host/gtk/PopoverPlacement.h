#pragma once

#include <gtk/gtk.h>

#include <optional>

namespace platform::host::gtk {

// Where a popover of the status item, a window of its own, opens: its top
// edge centred just below the point the panel last reported for the item (in
// the screen's device pixels), else below the pointer; whole on the work area
// of the monitor there, and above the point where there is no room below it
// (a panel at the screen's bottom edge). Where the compositor places the
// windows (Wayland: a client learns where the pointer is only over its own
// windows and cannot move them), centred on the work area of the primary
// monitor. Its top-left corner.
GdkPoint popoverOriginBelow(std::optional<GdkPoint> reported, int width, int height);

// Whether the display lets a client place its windows itself (not so on
// Wayland, where the compositor places them and no pointer place is known).
bool windowsPlacedByClient();

// Where the compositor places the window: asks it to centre the window as it
// centres a dialog (the window says it is modal only until it is mapped).
// Before the window is first shown.
void askCompositorToCentre(GtkWindow* window);

}  // namespace platform::host::gtk
