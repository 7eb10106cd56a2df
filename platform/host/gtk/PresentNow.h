#pragma once

#include <gtk/gtk.h>

namespace platform::host::gtk {

// Shows the window in front with the keyboard, as the act of the person who
// asked for it. Window managers keep a new window from taking the focus of
// the window a person works in when it comes with an older act's time (GTK's
// last event, long past for a hotkey, a second start or a menu the panel
// drew) and stack it below that window, telling the person only that it "is
// ready": on X11 the window carries the display's time now.
void presentNow(GtkWindow* window);

}  // namespace platform::host::gtk
