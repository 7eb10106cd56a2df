/*
 * Moves the pointer through the X test extension: open keeps the display only where the extension
 * answers, moveTo sends a fake motion scaled from points to pixels, and position asks the server
 * and scales back. Both return at once once the server connection is known to be gone.
 */
#include "platform/host/pointer/XTestPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

#include "platform/host/x11/XConnectionLoss.h"
#include "platform/host/x11/XDisplayOpening.h"

namespace platform::host {

std::unique_ptr<XTestPointer> XTestPointer::open(PixelsPerPoint scale) {
    Display* display = x11::openDisplay();
    if (!display) return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<XTestPointer>(new XTestPointer(display, std::move(scale)));
}

XTestPointer::~XTestPointer() { XCloseDisplay(display_); }

// At least 1, so a missing, zero or negative scale counts as 1 and position never divides by zero.
int XTestPointer::scale() const { return std::max(1, scale_ ? scale_() : 1); }

bool XTestPointer::moveTo(int x, int y) {
    if (x11::serverGone()) return false;
    const int pixels = scale();
    // -1: the screen the pointer is on now.
    const bool sent = XTestFakeMotionEvent(display_, -1, x * pixels, y * pixels, CurrentTime) != 0;
    // Flushed at once, since no event loop sends this display's queue.
    XFlush(display_);
    return sent;
}

std::optional<std::pair<int, int>> XTestPointer::position() const {
    if (x11::serverGone()) return std::nullopt;
    Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    // False when the pointer is on another screen than the default one.
    if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &windowX, &windowY, &buttons)) {
        return std::nullopt;
    }
    const int pixels = scale();
    // Division rounds down: pixel 1001 at scale 2 is point 500.
    return std::pair{x / pixels, y / pixels};
}

}  // namespace platform::host
