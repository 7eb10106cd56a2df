#pragma once

#include <functional>

// Xlib's display, declared as Xlib declares it, so that this header brings
// none of Xlib's macros.
struct _XDisplay;

namespace platform::host::x11 {

// Xlib ends the whole process the moment it finds the X server gone (a logout
// may end the display before the session manager says the session ends),
// without the shut-down that ends the session and stores its statistics. A
// display handed to followLoss (each one openDisplay opens, and the
// toolkit's) calls the handler given to whenLost instead: once for all
// displays, from inside Xlib, which then lets the request that failed return
// a failure; the display's later requests do nothing. Until a handler is
// given, Xlib's own end stays.
void followLoss(_XDisplay* display);
// The handler runs on the thread that used the display, inside Xlib: it may
// only hand work on (post it to the main loop).
void whenLost(std::function<void()> lost);

}  // namespace platform::host::x11
