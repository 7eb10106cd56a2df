#pragma once

#include <functional>

// Xlib's display, declared as Xlib declares it, so that this header brings
// none of Xlib's macros.
struct _XDisplay;

namespace platform::host::x11 {

// The X server going away: a logout may end the display before the session
// manager says the session ends. What tells it, each followed here:
//   - Xlib's IO error, on Korvane's own displays (followLoss: each one
//     openDisplay opens) and the toolkit's (followToolkitLoss), raised inside
//     the request that found the connection broken;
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
void followToolkitLoss(_XDisplay* display);
// While the toolkit opens its display (true until false), before
// followToolkitLoss can be given it: a loss then is the toolkit's.
void followToolkitOpening(bool opening);

// Where the loss was found, which says what the handler may do.
enum class LossFound {
    // Inside a toolkit call: the handler must not return, or the call would
    // go on with the broken display, and nothing can unwind it.
    InToolkitCall,
    // Inside a request on one of our own displays: the handler may return,
    // and the request then fails (its caller checks every answer).
    InOwnRequest,
    // On a pass of the main loop, no X call under way.
    AtMainLoop,
};
// Hands every report of the loss to lost, on the main thread (the one that
// gives the handler; every display is used there). A report from another
// thread only marks the server gone.
void whenLost(std::function<void(LossFound)> lost);
// The toolkit's connection hung up or its display closed.
void reportLoss();
// Whether anything has told that the server went away.
bool serverGone();

}  // namespace platform::host::x11
