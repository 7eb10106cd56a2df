#include "platform/host/x11/XConnectionLoss.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

namespace platform::host::x11 {

namespace {

// Xlib's hooks carry nothing of ours: the one handler of the process is kept here.
struct LossHandling {
    std::function<void()> lost;
    std::thread::id mainThread;
    std::atomic<bool> gone{false};
};

LossHandling& lossHandling() {
    static LossHandling handling;
    return handling;
}

// Said by the handler of the loss (or below, without one), not by Xlib.
int sayNothing(Display*) { return 0; }

void handOn() {
    LossHandling& handling = lossHandling();
    handling.gone = true;
    if (handling.lost && std::this_thread::get_id() == handling.mainThread) handling.lost();
}

void connectionLost(Display* display, void*) {
    if (!lossHandling().lost) {
        std::fprintf(stderr, "X connection to %s broken\n", DisplayString(display));
        std::exit(1);
    }
    handOn();
}

}  // namespace

void followLoss(Display* display) {
    // Process-wide, and set again by the toolkit when it opens its display.
    XSetIOErrorHandler(sayNothing);
    XSetIOErrorExitHandler(display, connectionLost, nullptr);
}

void whenLost(std::function<void()> lost) {
    LossHandling& handling = lossHandling();
    handling.mainThread = std::this_thread::get_id();
    handling.lost = std::move(lost);
}

void reportLoss() { handOn(); }

bool serverGone() { return lossHandling().gone; }

}  // namespace platform::host::x11
