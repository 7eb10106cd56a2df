#include "platform/host/pointer/XTestPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace platform::host {

std::unique_ptr<XTestPointer> XTestPointer::open() {
    Display* display = XOpenDisplay(nullptr);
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

}  // namespace platform::host
