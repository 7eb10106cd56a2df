// A pop-up window (a menu, a pop-up button's list, a tooltip) is drawn again
// a moment after it is mapped and never waits for the compositor to
// acknowledge a frame: a compositing window manager that missed its first
// frame would otherwise leave it mapped, taking clicks and keys, unseen.
// The stand-in compositor says it acknowledges frames and never does, as one
// does for a frame it missed.

#include <gtest/gtest.h>

#include "platform/host/gtk/PopupFirstFrames.h"
#include "tests/gtk/GtkDesktop.h"

// Last: the X headers define macros that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace gtk = platform::host::gtk;

namespace {

// A window manager's check window and its claim to send _NET_WM_FRAME_DRAWN,
// on a connection of its own; gone with it.
class SilentCompositor {
public:
    SilentCompositor() : display_(XOpenDisplay(gdk_display_get_name(gdk_display_get_default()))) {
        if (display_ == nullptr) return;
        const Window root = DefaultRootWindow(display_);
        check_ = XCreateSimpleWindow(display_, root, -10, -10, 1, 1, 0, 0, 0);
        const Atom checkAtom = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        for (const Window on : {root, check_}) {
            XChangeProperty(display_, on, checkAtom, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&check_), 1);
        }
        const Atom supported[] = {XInternAtom(display_, "_NET_WM_FRAME_DRAWN", False)};
        XChangeProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(supported), 1);
        XSync(display_, False);
    }
    ~SilentCompositor() {
        if (display_ == nullptr) return;
        const Window root = DefaultRootWindow(display_);
        XDeleteProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False));
        XDeleteProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTED", False));
        XCloseDisplay(display_);
    }
    SilentCompositor(const SilentCompositor&) = delete;
    SilentCompositor& operator=(const SilentCompositor&) = delete;

    bool ready() const { return display_ != nullptr; }

private:
    Display* display_;
    Window check_ = 0;
};

TEST(PopupFirstFramesOnScreen, APopupIsDrawnAgainAfterItsMapWithoutTheCompositorsAcknowledgement) {
    SKIP_WITHOUT_DESKTOP();
    if (GtkDesktop::shared()->onWayland()) GTEST_SKIP() << "frames are acknowledged this way only on X11";
    const SilentCompositor compositor;
    ASSERT_TRUE(compositor.ready());
    ASSERT_TRUE(gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                                    gdk_atom_intern_static_string("_NET_WM_FRAME_DRAWN")))
        << "the toolkit does not see the stand-in compositor";
    const gtk::PopupFirstFrames popups;

    GtkWidget* popup = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_move(GTK_WINDOW(popup), 200, 200);
    gtk_widget_set_size_request(popup, 120, 80);
    int draws = 0;
    g_signal_connect(popup, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer count) -> gboolean {
                         ++*static_cast<int*>(count);
                         return FALSE;
                     }),
                     &draws);
    gtk_widget_show(popup);

    // Nobody asks for a second frame: the pop-up draws one by itself.
    ASSERT_TRUE(GtkDesktop::pumpUntil([&] { return draws >= 1; })) << "never drawn";
    EXPECT_TRUE(GtkDesktop::pumpUntil([&] { return draws >= 2; }, 3.0)) << "drawn once only, after its map";

    // A change (the pointer over an item) is drawn though no frame was acknowledged.
    GtkDesktop::pumpUntil([] { return false; }, 0.2 + gtk::PopupFirstFrames::kRedraws *
                                                          gtk::PopupFirstFrames::kRedrawMilliseconds / 1000.0);
    const int before = draws;
    gtk_widget_queue_draw(popup);
    EXPECT_TRUE(GtkDesktop::pumpUntil([&] { return draws > before; }, 3.0))
        << "the toolkit waits for the compositor's acknowledgement";
    gtk_widget_destroy(popup);
}

}  // namespace
