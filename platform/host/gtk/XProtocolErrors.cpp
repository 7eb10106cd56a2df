#include "platform/host/gtk/XProtocolErrors.h"

#include <gdk/gdkx.h>

namespace platform::host::gtk {

void carryOnAfterXErrors() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
    // The toolkit ends the program at an X error that none of its traps
    // covers, even one whose request was made outside a trap but answered
    // while another was pushed. One trap that is never popped covers every
    // request from here on; the toolkit's own traps, pushed inside it, still
    // get the errors they expect. A window another client destroyed is made
    // anew by its presenter.
    gdk_x11_display_error_trap_push(display);
}

}  // namespace platform::host::gtk
