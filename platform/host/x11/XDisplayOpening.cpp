#include "platform/host/x11/XDisplayOpening.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/host/x11/XConnectionLoss.h"

namespace platform::host::x11 {

namespace {

// Xlib calls this with the connection locked: it asks the server nothing and
// only writes the error's numbers to standard error, where the host's log goes.
int sayAndCarryOn(Display*, XErrorEvent* error) {
    static Log log(Log::Sink::StandardError);
    char line[200];
    std::snprintf(line, sizeof line,
                  "An X protocol error came and Korvane carries on: error %d for request %d.%d on resource 0x%lx",
                  error->error_code, error->request_code, error->minor_code, error->resourceid);
    log.write(line);
    return 0;
}

}  // namespace

Display* openDisplay(const char* name) {
    static std::once_flag handlerSet;
    std::call_once(handlerSet, [] { XSetErrorHandler(sayAndCarryOn); });
    Display* display = XOpenDisplay(name);
    if (display != nullptr) followLoss(display);
    return display;
}

}  // namespace platform::host::x11
