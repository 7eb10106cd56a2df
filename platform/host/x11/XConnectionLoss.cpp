#include "platform/host/x11/XConnectionLoss.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform::host::x11 {

namespace {

// Xlib's hooks carry nothing of ours: the one handler of the process is kept here.
struct LossHandling {
    std::function<void()> lost;
    bool told = false;
};

LossHandling& lossHandling() {
    static LossHandling handling;
    return handling;
}

// Said by the handler of the loss (or below, without one), not by Xlib.
int sayNothing(Display*) { return 0; }

void connectionLost(Display* display, void*) {
    LossHandling& handling = lossHandling();
    if (!handling.lost) {
        std::fprintf(stderr, "X connection to %s broken\n", DisplayString(display));
        std::exit(1);
    }
    if (std::exchange(handling.told, true)) return;
    handling.lost();
}

}  // namespace

void followLoss(Display* display) {
    // Process-wide, and set again by the toolkit when it opens its display.
    XSetIOErrorHandler(sayNothing);
    XSetIOErrorExitHandler(display, connectionLost, nullptr);
}

void whenLost(std::function<void()> lost) { lossHandling().lost = std::move(lost); }

}  // namespace platform::host::x11
