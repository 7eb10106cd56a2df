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

// Where the compositor places the windows (Wayland: no window of ours lies
// under the item, and a client learns no pointer place outside its own
// windows), the popover's window says it is a modal dialog, which a desktop
// such as GNOME centres on the screen instead of leaving it in the first free
// corner. Only the window's hint: the toolkit's modal grab would shut the
// person out of the other windows. Kept while the window is shown, since the
// compositor places it when its first frame arrives. Nothing on X11, where
// the popover is moved below the item itself. Before the window is shown.
void askCompositorToCentre(GtkWindow* window);

}  // namespace platform::host::gtk
