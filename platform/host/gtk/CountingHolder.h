#pragma once

#include <gtk/gtk.h>

namespace platform::host::gtk {

// The container a counting label (its text changes every second) sits in: it
// takes the label's frame, gives the label all of it, and stops the label's
// resize there, so a text that fits is laid out within it where any other
// label's new text has the toolkit lay out its whole window again. It draws
// nothing of its own: the label's redraw each second passes through it
// without the style work of a box.
GtkWidget* countingHolderNew(GtkWidget* label);
// The label the holder holds; nullptr when the widget is no holder.
GtkWidget* countingHolderLabel(GtkWidget* widget);

}  // namespace platform::host::gtk
