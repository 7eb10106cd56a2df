#include "platform/host/gtk/PresentNow.h"

#include <gdk/gdkx.h>

namespace platform::host::gtk {

void presentNow(GtkWindow* window) {
    guint32 now = GDK_CURRENT_TIME;
    if (GDK_IS_X11_DISPLAY(gtk_widget_get_display(GTK_WIDGET(window)))) {
        gtk_widget_realize(GTK_WIDGET(window));
        GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window));
        now = gdk_x11_get_server_time(shown);
        // GTK takes a present's time for the window's first showing only
        // before the window is made: it is given here.
        gdk_x11_window_set_user_time(shown, now);
    }
    gtk_window_present_with_time(window, now);
}

}  // namespace platform::host::gtk
