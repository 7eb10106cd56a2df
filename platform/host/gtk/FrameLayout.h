#pragma once

#include <gtk/gtk.h>

#include <cstdint>

namespace platform::host::gtk {

// A fixed container that gives each child its own size request (the view's
// frame), not its natural size, and asks for its own size request: the
// model's frames decide the layout, so a long label or a wide pop-up does not
// widen the window. A child without a frame gets its natural size, and the
// container grows to hold children that reach past its frame.
//
// A redraw passes only to the children it meets: where the toolkit's fixed
// container tries every child against the area drawn (a few clip operations
// each), a counting label's redraw each second would cost a try of every view
// of its window. childrenDrawn counts the children a redraw was passed to.
GtkWidget* frameLayoutNew(uint64_t& childrenDrawn);

}  // namespace platform::host::gtk
