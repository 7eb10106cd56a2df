#pragma once

#include <functional>

// Xlib's display, declared as Xlib declares it, so that this header brings
// none of Xlib's macros.
struct _XDisplay;

namespace platform::host::x11 {

// The X server going away: a logout may end the display before the session
// manager says the session ends. What tells it, each followed here:
//   - Xlib's IO error, on any display handed to followLoss (each one
//     openDisplay opens, and the toolkit's), raised inside the request that
//     found the connection broken;
//   - the toolkit's connection hanging up, or the toolkit saying its display
//     closed (reportLoss, from the main loop).
// From the first of them on, serverGone() is true and no X request of ours
// may be made: a request on a broken connection returns made-up answers that
// the toolkit takes as real (a pointer query's reply it frees without
// checking), or waits for good for an event that will never come.
//
// Until a handler is given, Xlib's IO error ends the program with status 1,
// as Xlib itself would.
void followLoss(_XDisplay* display);
// Hands every report of the loss to lost, on the main thread (the one that
// gives the handler; every display of ours is used there). From inside Xlib
// the handler must not return into the toolkit: the request under way would
// go on with the broken display. It either ends the process or, where only
// our own connections' requests can be under way, returns, and the request
// then fails (their callers check every answer). A report from another thread
// marks the server gone and is handed to the main loop.
void whenLost(std::function<void()> lost);
// The toolkit's side: its connection hung up or its display closed.
void reportLoss();
// Whether anything has told that the server went away.
bool serverGone();

}  // namespace platform::host::x11
