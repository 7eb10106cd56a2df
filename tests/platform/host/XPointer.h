#pragma once

// The pointer as the X server of DISPLAY sees it, through a connection of
// the test's own. Include after the test framework, which has a type of the
// name X defines as a macro.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <utility>

// Where the X server says the pointer is; {-1, -1} without a display.
inline std::pair<int, int> xPointerPosition() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {-1, -1};
    Window root = 0, child = 0;
    int x = -1, y = -1, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask);
    XCloseDisplay(display);
    return {x, y};
}

// Moves the pointer as another program would: an input event when asked
// (it counts as activity), else a warp (which does not).
inline bool xMovePointer(int x, int y, bool asInput) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    if (asInput) {
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    } else {
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
