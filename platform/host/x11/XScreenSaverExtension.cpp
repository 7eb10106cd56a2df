/*
 * Gives the screen-saver extension a connection of its own, opened through openDisplay, which
 * installs the process's error handler and follows the connection's loss. Each query first checks
 * serverGone, so no request is made on a connection known to be broken. The destructor closes the
 * display.
 */
#include "platform/host/x11/XScreenSaverExtension.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdlib>

#include "platform/host/x11/XConnectionLoss.h"
#include "platform/host/x11/XDisplayOpening.h"

namespace platform::host {

namespace {
// The header keeps the display as void*, and Xlib's type is restored here.
Display* asDisplay(void* display) { return static_cast<Display*>(display); }
}  // namespace

std::unique_ptr<XScreenSaverExtension> XScreenSaverExtension::open() {
    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY is treated like an unset one, and no connection is tried.
    if (!name || !*name) return nullptr;
    Display* display = x11::openDisplay(name);
    if (!display) return nullptr;
    int event = 0, error = 0;
    // Without the extension, the connection just opened is closed before returning null.
    if (!XScreenSaverQueryExtension(display, &event, &error)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<XScreenSaverExtension>(new XScreenSaverExtension(display));
}

XScreenSaverExtension::~XScreenSaverExtension() { XCloseDisplay(asDisplay(display_)); }

std::optional<std::uint64_t> XScreenSaverExtension::idleMilliseconds() {
    if (x11::serverGone()) return std::nullopt;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info) return std::nullopt;
    std::optional<std::uint64_t> idle;
    // A failed query leaves nullopt. Either way, the info block is freed with XFree.
    if (XScreenSaverQueryInfo(asDisplay(display_), DefaultRootWindow(asDisplay(display_)), info)) idle = info->idle;
    XFree(info);
    return idle;
}

bool XScreenSaverExtension::suspend(bool suspended) {
    // Once the server is gone, nothing is sent and false is returned.
    if (x11::serverGone()) return false;
    XScreenSaverSuspend(asDisplay(display_), suspended ? True : False);
    // No reply is awaited, so the flush is what sends the request right away.
    XFlush(asDisplay(display_));
    return true;
}

}  // namespace platform::host
