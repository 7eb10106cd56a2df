#pragma once

#include <gtk/gtk.h>

namespace platform::host::gtk {

// A fixed container that gives each child its own size request (the view's
// frame), not its natural size, and asks for its own size request: the
// model's frames decide the layout, so a long label or a wide pop-up does not
// widen the window. A child without a frame gets its natural size, and the
// container grows to hold children that reach past its frame.
GtkWidget* frameLayoutNew();

}  // namespace platform::host::gtk
