#pragma once

#include <gtk/gtk.h>

namespace platform::host::gtk {

// The work area (the monitor less the desktop's panels) of the monitor the
// window is on, or will open on: its parent's, else the one under the
// pointer, else the primary one.
GdkRectangle workAreaFor(GtkWindow* window);

// The part of the window a person sees, in its own coordinates: where the
// toolkit draws the title bar itself (on Wayland) its allocation also holds
// the invisible shadow around it, which is left out; elsewhere all of it.
GdkRectangle visibleFrame(GtkWindow* window);

// The window given this size, never larger than that work area, its title
// bar and frame included (its largest size is set and the size cut to fit);
// shown, it is moved back inside the work area where it grew past its edge.
void keepInWorkArea(GtkWindow* window, int width, int height);

}  // namespace platform::host::gtk
