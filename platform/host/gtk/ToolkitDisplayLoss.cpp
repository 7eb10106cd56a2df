#include "platform/host/gtk/ToolkitDisplayLoss.h"

#include <gdk/gdkx.h>
#include <glib-unix.h>

#include "platform/host/WaylandSession.h"
#include "platform/host/x11/XConnectionLoss.h"

namespace platform::host::gtk {

ToolkitDisplayLoss::ToolkitDisplayLoss() {
    // In a Wayland session the toolkit draws through the compositor.
    if (waylandSession()) return;
    // The X backend puts its handlers in place when its display class is
    // first made, as it opens its display: made here, before.
    g_type_class_unref(g_type_class_ref(GDK_TYPE_X11_DISPLAY));
    x11::followToolkitOpening(true);
    opening_ = true;
}

void ToolkitDisplayLoss::opened() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        if (opening_) x11::followToolkitOpening(false);
        return;
    }
    Display* xDisplay = GDK_DISPLAY_XDISPLAY(display);
    x11::followToolkitLoss(xDisplay);
    hangUpWatch_ = g_unix_fd_add(
        ConnectionNumber(xDisplay), static_cast<GIOCondition>(G_IO_HUP | G_IO_ERR),
        +[](gint, GIOCondition, gpointer self) -> gboolean {
            static_cast<ToolkitDisplayLoss*>(self)->hangUpWatch_ = 0;
            x11::reportLoss();
            return G_SOURCE_REMOVE;
        },
        this);
    closedHandler_ = g_signal_connect(display, "closed", G_CALLBACK(+[](GdkDisplay*, gboolean isError, gpointer) {
                                          if (isError) x11::reportLoss();
                                      }),
                                      nullptr);
}

ToolkitDisplayLoss::~ToolkitDisplayLoss() {
    if (hangUpWatch_ != 0) g_source_remove(hangUpWatch_);
    if (closedHandler_ != 0) g_signal_handler_disconnect(gdk_display_get_default(), closedHandler_);
}

}  // namespace platform::host::gtk
