#include "tests/gtk/GtkDesktop.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

std::unique_ptr<GtkDesktop> GtkDesktop::start() {
    auto desktop = std::unique_ptr<GtkDesktop>(new GtkDesktop);
    if (!desktop->xvfb_.ready()) {
        return nullptr;
    }
    setenv("GDK_BACKEND", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    // No accessibility bus or settings daemon on the virtual display.
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GTK_THEME", "Adwaita", 1);
    // Nothing of the person's own session: no session bus (one started for the
    // virtual display would end with it, and take the program along), settings
    // in memory, local files only.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/korvane-test-bus", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("GIO_USE_VFS", "local", 1);
    int events = 0;
    int errors = 0;
    int major = 0;
    int minor = 0;
    desktop->input_ = XOpenDisplay(desktop->xvfb_.name().c_str());
    if (desktop->input_ == nullptr || !XTestQueryExtension(desktop->input_, &events, &errors, &major, &minor) ||
        !gtk_init_check(nullptr, nullptr)) {
        return nullptr;
    }
    return desktop;
}

GtkDesktop::~GtkDesktop() {
    if (input_ != nullptr) {
        XCloseDisplay(input_);
    }
}

void GtkDesktop::click(GdkPoint at) const {
    XTestFakeMotionEvent(input_, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(input_, 1, True, CurrentTime);
    XTestFakeButtonEvent(input_, 1, False, CurrentTime);
    XFlush(input_);
}

void GtkDesktop::pressKey(guint key, GdkPoint over) const {
    XTestFakeMotionEvent(input_, -1, over.x, over.y, CurrentTime);
    const KeyCode code = XKeysymToKeycode(input_, key);
    XTestFakeKeyEvent(input_, code, True, CurrentTime);
    XTestFakeKeyEvent(input_, code, False, CurrentTime);
    XFlush(input_);
}

void GtkDesktop::typeText(const std::string& text, GdkPoint over) const {
    XTestFakeMotionEvent(input_, -1, over.x, over.y, CurrentTime);
    const KeyCode shift = XKeysymToKeycode(input_, XK_Shift_L);
    for (const char character : text) {
        const KeySym sym = gdk_unicode_to_keyval(static_cast<guint32>(static_cast<unsigned char>(character)));
        const KeyCode code = XKeysymToKeycode(input_, sym);
        const bool shifted = XkbKeycodeToKeysym(input_, code, 0, 0) != sym;
        if (shifted) XTestFakeKeyEvent(input_, shift, True, CurrentTime);
        XTestFakeKeyEvent(input_, code, True, CurrentTime);
        XTestFakeKeyEvent(input_, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(input_, shift, False, CurrentTime);
    }
    XFlush(input_);
}

void GtkDesktop::destroyFromOutside(GtkWidget* window) const {
    XDestroyWindow(input_, xWindowOf(window));
    XSync(input_, False);
}

unsigned long GtkDesktop::xWindowOf(GtkWidget* window) { return GDK_WINDOW_XID(gtk_widget_get_window(window)); }

void GtkDesktop::pressKeyWith(std::initializer_list<guint> held, guint key) const {
    for (const guint modifier : held) XTestFakeKeyEvent(input_, XKeysymToKeycode(input_, modifier), True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(input_, key);
    XTestFakeKeyEvent(input_, code, True, CurrentTime);
    XTestFakeKeyEvent(input_, code, False, CurrentTime);
    for (const guint modifier : held) XTestFakeKeyEvent(input_, XKeysymToKeycode(input_, modifier), False, CurrentTime);
    XFlush(input_);
}

void GtkDesktop::drag(GdkPoint from, GdkPoint to, const std::function<void()>& betweenSteps) const {
    XTestFakeMotionEvent(input_, -1, from.x, from.y, CurrentTime);
    XTestFakeButtonEvent(input_, 1, True, CurrentTime);
    XFlush(input_);
    betweenSteps();
    constexpr int kSteps = 20;
    for (int step = 1; step <= kSteps; ++step) {
        XTestFakeMotionEvent(input_, -1, from.x + (to.x - from.x) * step / kSteps,
                             from.y + (to.y - from.y) * step / kSteps, CurrentTime);
        XFlush(input_);
        betweenSteps();
    }
    XTestFakeButtonEvent(input_, 1, False, CurrentTime);
    XFlush(input_);
    betweenSteps();
}
