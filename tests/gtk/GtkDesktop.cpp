/*
 * Starts GTK for the tests either on a Wayland compositor named by KORV_TEST_WAYLAND_DISPLAY or on
 * a private Xvfb display. On X it acts as a person through the XTest extension: clicks, keys,
 * typed text and drags go over a second connection to the same server and are flushed, so the
 * server has them before the caller pumps GTK's loop. On Wayland that connection is null, and each
 * input method records a test failure through xHands and does nothing. The environment is set
 * before gtk_init_check, because GTK reads it when it starts.
 */
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/ShownByGtk.h"

#include <algorithm>
#include <cstdlib>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace {

// The same look and nothing of the person's own session on either display.
void useTestSession() {
    // No accessibility bus or settings daemon on the virtual display.
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GTK_THEME", "Adwaita", 1);
    // Nothing of the person's own session: no session bus (one started for the
    // virtual display would end with it, and take the program along), settings
    // in memory, local files only.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/korvane-test-bus", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("GIO_USE_VFS", "local", 1);
}

}  // namespace

std::unique_ptr<GtkDesktop> GtkDesktop::start() {
    // An empty value counts as unset. The desktop made here has no Xvfb and no input connection,
    // so later clicks and key presses fail through xHands.
    const char* compositor = std::getenv("KORV_TEST_WAYLAND_DISPLAY");
    if (compositor != nullptr && *compositor != '\0') {
        setenv("GDK_BACKEND", "wayland", 1);
        setenv("WAYLAND_DISPLAY", compositor, 1);
        unsetenv("DISPLAY");
        useTestSession();
        return gtk_init_check(nullptr, nullptr) ? std::unique_ptr<GtkDesktop>(new GtkDesktop(nullptr)) : nullptr;
    }
    // At GDK_SCALE=n a screen of n pixels per point: the same 1280 x 1024 points.
    const char* scaleText = std::getenv("GDK_SCALE");
    // GDK_SCALE=2 gives a 2560 x 2048 display. A value that is not a number reads as 0 and is
    // clamped to 1, and 9 is clamped to 4.
    const int scale = scaleText != nullptr ? std::clamp(std::atoi(scaleText), 1, 4) : 1;
    auto desktop =
        std::unique_ptr<GtkDesktop>(new GtkDesktop(std::make_unique<XvfbDisplay>(1280 * scale, 1024 * scale)));
    if (!desktop->xvfb_->ready()) {
        return nullptr;
    }
    setenv("GDK_BACKEND", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    useTestSession();
    int events = 0;
    int errors = 0;
    int major = 0;
    int minor = 0;
    // This connection is separate from GDK's own and is used only to send input. Without XTest no
    // input could be sent, so start returns no desktop.
    desktop->input_ = XOpenDisplay(desktop->xvfb_->name().c_str());
    if (desktop->input_ == nullptr || !XTestQueryExtension(desktop->input_, &events, &errors, &major, &minor) ||
        !gtk_init_check(nullptr, nullptr)) {
        return nullptr;
    }
    return desktop;
}

bool GtkDesktop::xHands() const {
    if (input_ == nullptr) {
        ADD_FAILURE() << "this needs the X server's hands, which a Wayland compositor does not lend";
        return false;
    }
    return true;
}

GdkPixbuf* GtkDesktop::drawnPixbuf(GtkWidget* widget) {
    cairo_surface_t* surface = shown::drawn(widget);
    // The pixbuf copies the surface's pixels, so the surface can be destroyed at once. The caller
    // owns the returned pixbuf.
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, cairo_image_surface_get_width(surface),
                                                    cairo_image_surface_get_height(surface));
    cairo_surface_destroy(surface);
    return pixbuf;
}

void GtkDesktop::clickWidget(GtkWidget* widget, int dx) const {
    // Wayland has no pointer to move, so only a button can be clicked, and it is clicked by
    // emitting its clicked signal.
    if (!onWayland()) {
        click(screenPoint(widget, dx));
    } else if (GTK_IS_BUTTON(widget)) {
        gtk_button_clicked(GTK_BUTTON(widget));
    } else {
        ADD_FAILURE() << "on Wayland only a button can be clicked here, not a " << G_OBJECT_TYPE_NAME(widget);
    }
}

GtkDesktop::~GtkDesktop() {
    if (input_ != nullptr) {
        XCloseDisplay(input_);
    }
}

void GtkDesktop::click(GdkPoint at) const {
    if (!xHands()) return;
    // Screen -1 means the pointer's current screen. The press and release of button 1 both happen
    // at the moved point.
    XTestFakeMotionEvent(input_, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(input_, 1, True, CurrentTime);
    XTestFakeButtonEvent(input_, 1, False, CurrentTime);
    XFlush(input_);
}

void GtkDesktop::pressKey(guint key, GdkPoint over) const {
    if (!xHands()) return;
    XTestFakeMotionEvent(input_, -1, over.x, over.y, CurrentTime);
    const KeyCode code = XKeysymToKeycode(input_, key);
    XTestFakeKeyEvent(input_, code, True, CurrentTime);
    XTestFakeKeyEvent(input_, code, False, CurrentTime);
    XFlush(input_);
}

void GtkDesktop::typeText(const std::string& text, GdkPoint over) const {
    if (!xHands()) return;
    XTestFakeMotionEvent(input_, -1, over.x, over.y, CurrentTime);
    const KeyCode shift = XKeysymToKeycode(input_, XK_Shift_L);
    for (const char character : text) {
        // Each byte is taken as one code point, so only single-byte characters map to keys. Shift
        // is held when the key's first keysym differs from the wanted one: for 'A' the key gives
        // 'a', so Shift goes down.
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

void GtkDesktop::typeIntoFileChooser(GtkWidget* dialog, const std::string& name) const {
    const GdkPoint over = screenPoint(dialog);
    // Typing nothing only moves the pointer over the dialog, because pressKeyWith does not move
    // it. The pauses give the location entry and its suggestion time to show before the next key.
    typeText("", over);
    pressKeyWith({GDK_KEY_Control_L}, GDK_KEY_l);
    pumpUntil([] { return false; }, 0.3);
    for (const char key : name) {
        typeText(std::string(1, key), over);
        pumpUntil([] { return false; }, 0.05);
    }
    pumpUntil([] { return false; }, 0.5);
    pressKey(GDK_KEY_Delete, over);
    pumpUntil([] { return false; }, 0.3);
    pressKey(GDK_KEY_Return, over);
}

void GtkDesktop::destroyFromOutside(GtkWidget* window) const {
    if (!xHands()) return;
    // The window is destroyed over the input connection, as another client would do it. XSync
    // waits until the server has done it.
    XDestroyWindow(input_, xWindowOf(window));
    XSync(input_, False);
}

unsigned long GtkDesktop::xWindowOf(GtkWidget* window) { return GDK_WINDOW_XID(gtk_widget_get_window(window)); }

unsigned long GtkDesktop::keyboardWindow() {
    Window focus = None;
    int revert = 0;
    // This asks GDK's own X connection, so it needs the X backend.
    XGetInputFocus(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), &focus, &revert);
    return focus;
}

void GtkDesktop::pressKeyWith(std::initializer_list<guint> held, guint key) const {
    if (!xHands()) return;
    // The modifiers go down in the order given, and after the key they come up in that same order.
    for (const guint modifier : held) XTestFakeKeyEvent(input_, XKeysymToKeycode(input_, modifier), True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(input_, key);
    XTestFakeKeyEvent(input_, code, True, CurrentTime);
    XTestFakeKeyEvent(input_, code, False, CurrentTime);
    for (const guint modifier : held) XTestFakeKeyEvent(input_, XKeysymToKeycode(input_, modifier), False, CurrentTime);
    XFlush(input_);
}

void GtkDesktop::drag(GdkPoint from, GdkPoint to, const std::function<void()>& betweenSteps) const {
    if (!xHands()) return;
    XTestFakeMotionEvent(input_, -1, from.x, from.y, CurrentTime);
    XTestFakeButtonEvent(input_, 1, True, CurrentTime);
    XFlush(input_);
    betweenSteps();
    constexpr int kSteps = 20;
    for (int step = 1; step <= kSteps; ++step) {
        // From (0,0) to (100,40), step 5 moves to (25,10), with integer division. betweenSteps
        // runs 22 times: after the press, after each of the 20 moves and after the release.
        XTestFakeMotionEvent(input_, -1, from.x + (to.x - from.x) * step / kSteps,
                             from.y + (to.y - from.y) * step / kSteps, CurrentTime);
        XFlush(input_);
        betweenSteps();
    }
    XTestFakeButtonEvent(input_, 1, False, CurrentTime);
    XFlush(input_);
    betweenSteps();
}
