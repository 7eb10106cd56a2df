#pragma once

// Another client of the X display holding key grabs on the root window, as a
// desktop holds its own shortcuts: Control+Option+key with every state of the
// lock keys. The server then refuses those grabs to any other client.

#include <X11/Xlib.h>

#include <initializer_list>

class HeldKeyGrabs {
public:
    HeldKeyGrabs() : display_(XOpenDisplay(nullptr)) {}
    ~HeldKeyGrabs() {
        if (display_) XCloseDisplay(display_);
    }
    HeldKeyGrabs(const HeldKeyGrabs&) = delete;
    HeldKeyGrabs& operator=(const HeldKeyGrabs&) = delete;
    bool ready() const { return display_ != nullptr; }

    // Holds Control+Option+key, or lets it go.
    void hold(KeySym key, bool held) {
        const KeyCode code = XKeysymToKeycode(display_, key);
        for (const unsigned locks : {0u, unsigned{LockMask}, unsigned{Mod2Mask}, unsigned{LockMask | Mod2Mask}}) {
            if (held) {
                XGrabKey(display_, code, ControlMask | Mod1Mask | locks, DefaultRootWindow(display_), True,
                         GrabModeAsync, GrabModeAsync);
            } else {
                XUngrabKey(display_, code, ControlMask | Mod1Mask | locks, DefaultRootWindow(display_));
            }
        }
        XSync(display_, False);
    }

private:
    Display* display_;
};
