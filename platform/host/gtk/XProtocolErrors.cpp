#include "platform/host/gtk/XProtocolErrors.h"

#include <gdk/gdkx.h>

#include <cstdio>
#include <string>

#include "platform/foundation/Log.h"

namespace platform::host::gtk {

namespace {

// Xlib calls its error handler without any data of ours, so what it needs is
// kept here, set once when the toolkit starts.
XErrorHandler toolkitHandler = nullptr;
Log* errorLog = nullptr;

int carryOn(Display* display, XErrorEvent* error) {
    if (errorLog != nullptr) {
        char name[128] = "";
        XGetErrorText(display, error->error_code, name, sizeof name);
        char said[256];
        std::snprintf(said, sizeof said, "An X protocol error was ignored: %s (request %u.%u, resource 0x%lx)", name,
                      static_cast<unsigned>(error->request_code), static_cast<unsigned>(error->minor_code),
                      error->resourceid);
        // The same error again and again (a window drawn into after it went)
        // is said once.
        errorLog->writeOnce("x11.error." + std::to_string(error->error_code) + "." +
                                std::to_string(error->request_code),
                            said);
    }
    // The toolkit's handler gives the error to the innermost trap around the
    // request; the outer trap taken at the start catches what no other does,
    // so the handler never ends the program.
    return toolkitHandler != nullptr ? toolkitHandler(display, error) : 0;
}

}  // namespace

void carryOnAfterXErrors(Log* log) {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display) || toolkitHandler != nullptr) return;
    // Never popped: it lasts as long as the display.
    gdk_x11_display_error_trap_push(display);
    errorLog = log;
    toolkitHandler = XSetErrorHandler(carryOn);
}

}  // namespace platform::host::gtk
