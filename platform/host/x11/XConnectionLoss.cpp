#include "platform/host/x11/XConnectionLoss.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

namespace platform::host::x11 {

namespace {

// Xlib's hooks carry nothing of ours: the one handler of the process is kept here.
struct LossHandling {
    std::function<void(LossFound)> lost;
    std::thread::id mainThread;
    std::atomic<bool> gone{false};
};

LossHandling& lossHandling() {
    static LossHandling handling;
    return handling;
}

// Said by the handler of the loss (or below, without one), not by Xlib.
int sayNothing(Display*) { return 0; }

void handOn(LossFound found) {
    LossHandling& handling = lossHandling();
    handling.gone = true;
    if (handling.lost && std::this_thread::get_id() == handling.mainThread) handling.lost(found);
}

// Xlib's exit handler; its data is where the display's requests come from.
void connectionLost(Display* display, void* found) {
    if (!lossHandling().lost) {
        std::fprintf(stderr, "X connection to %s broken\n", DisplayString(display));
        std::exit(1);
    }
    handOn(static_cast<LossFound>(reinterpret_cast<std::uintptr_t>(found)));
}

// Xlib calls the process's handler before the display's: this one, while the
// toolkit opens its display, takes the loss as the toolkit's.
int toolkitOpeningLost(Display* display) {
    connectionLost(display, reinterpret_cast<void*>(static_cast<std::uintptr_t>(LossFound::InToolkitCall)));
    return 0;
}

void follow(Display* display, LossFound found) {
    // Process-wide, and set again by the toolkit when it opens its display.
    XSetIOErrorHandler(sayNothing);
    XSetIOErrorExitHandler(display, connectionLost, reinterpret_cast<void*>(static_cast<std::uintptr_t>(found)));
}

}  // namespace

void followLoss(Display* display) { follow(display, LossFound::InOwnRequest); }

void followToolkitLoss(Display* display) { follow(display, LossFound::InToolkitCall); }

void followToolkitOpening(bool opening) { XSetIOErrorHandler(opening ? toolkitOpeningLost : sayNothing); }

void whenLost(std::function<void(LossFound)> lost) {
    LossHandling& handling = lossHandling();
    handling.mainThread = std::this_thread::get_id();
    handling.lost = std::move(lost);
}

void reportLoss() { handOn(LossFound::AtMainLoop); }

bool serverGone() { return lossHandling().gone; }

}  // namespace platform::host::x11
