#include "platform/host/gtk/PresentNow.h"

#include <gdk/gdkx.h>

#include "platform/host/x11/XConnectionLoss.h"

namespace platform::host::gtk {

namespace {

constexpr const char* kClockWindowKey = "korvane-clock-window";

// The display's time is asked through a window of the program's own, never
// shown and never named: asked through the window being presented, the
// question would wait for good should another client destroy that window
// before the answer came. It lives as long as the display.
GdkWindow* clockWindow(GdkDisplay* display) {
    auto* window = static_cast<GdkWindow*>(g_object_get_data(G_OBJECT(display), kClockWindowKey));
    if (window == nullptr) {
        GdkWindowAttr attributes{};
        attributes.x = -1;
        attributes.y = -1;
        attributes.width = 1;
        attributes.height = 1;
        attributes.wclass = GDK_INPUT_ONLY;
        attributes.window_type = GDK_WINDOW_TEMP;
        attributes.event_mask = GDK_PROPERTY_CHANGE_MASK;
        window = gdk_window_new(gdk_screen_get_root_window(gdk_display_get_default_screen(display)), &attributes,
                                GDK_WA_X | GDK_WA_Y);
        g_object_set_data_full(G_OBJECT(display), kClockWindowKey, window,
                               reinterpret_cast<GDestroyNotify>(gdk_window_destroy));
    }
    return window;
}

}  // namespace

void presentNow(GtkWindow* window) {
    // The display's time waits for an event a gone server never sends.
    if (x11::serverGone()) return;
    guint32 now = GDK_CURRENT_TIME;
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    if (GDK_IS_X11_DISPLAY(display)) {
        now = gdk_x11_get_server_time(clockWindow(display));
        gtk_widget_realize(GTK_WIDGET(window));
        // GTK takes a present's time for the window's first showing only
        // before the window is made: it is given here.
        gdk_x11_window_set_user_time(gtk_widget_get_window(GTK_WIDGET(window)), now);
    }
    gtk_window_present_with_time(window, now);
}

}  // namespace platform::host::gtk
