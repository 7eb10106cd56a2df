#include "platform/host/pointer/XTestPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "platform/host/x11/XDisplayOpening.h"

namespace platform::host {

std::unique_ptr<XTestPointer> XTestPointer::open() {
    Display* display = x11::openDisplay();
    if (!display) return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<XTestPointer>(new XTestPointer(display));
}

XTestPointer::~XTestPointer() { XCloseDisplay(display_); }

bool XTestPointer::moveTo(int x, int y) {
    // -1: the screen the pointer is on now.
    const bool sent = XTestFakeMotionEvent(display_, -1, x, y, CurrentTime) != 0;
    XFlush(display_);
    return sent;
}

std::optional<std::pair<int, int>> XTestPointer::position() const {
    Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    // False when the pointer is on another screen than the default one.
    if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &windowX, &windowY, &buttons)) {
        return std::nullopt;
    }
    return std::pair{x, y};
}

}  // namespace platform::host
