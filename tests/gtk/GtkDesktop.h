#pragma once

// A virtual X display for the whole test program, GTK initialised on it,
// and a person's hands on it through the X server (XTest): GTK can open only
// one display in a process, so the display outlives every test.
// With KORV_TEST_WAYLAND_DISPLAY naming a running Wayland compositor's
// socket (scripts/weston-check.sh starts one), GTK draws there instead; no
// client may move another's pointer on Wayland, so only clickWidget's hands
// work there (the other hands fail the test that uses them).

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

#include "tests/platform/host/XvfbDisplay.h"

struct _XDisplay;

class GtkDesktop {
public:
    // The display, started on first use; nullptr where Xvfb or GTK cannot start.
    static GtkDesktop* shared() {
        static std::unique_ptr<GtkDesktop> desktop = start();
        return desktop.get();
    }

    // Runs GTK's (and the caller's) pending work until the condition holds or
    // the time is up; answers the condition.
    static bool pumpUntil(const std::function<bool()>& done, double seconds = 5.0,
                          const std::function<void()>& alsoRun = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            if (alsoRun) {
                alsoRun();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Where the widget's allocation is on the screen.
    static GdkRectangle screenRect(GtkWidget* widget) {
        GtkWidget* top = gtk_widget_get_toplevel(widget);
        int x = 0;
        int y = 0;
        gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
        int originX = 0;
        int originY = 0;
        gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
        return GdkRectangle{originX + x, originY + y, gtk_widget_get_allocated_width(widget),
                            gtk_widget_get_allocated_height(widget)};
    }
    // The widget's centre (or the point at dx from its left edge) on the screen.
    static GdkPoint screenPoint(GtkWidget* widget, int dx = -1) {
        const GdkRectangle shown = screenRect(widget);
        return GdkPoint{shown.x + (dx >= 0 ? dx : shown.width / 2), shown.y + shown.height / 2};
    }

    // Whether GTK draws on a Wayland compositor.
    bool onWayland() const { return xvfb_ == nullptr; }
    // A left click at the point, through the X server.
    void click(GdkPoint at) const;
    // A left click on a shown widget: through the X server at its centre (or
    // at dx from its left edge); on Wayland on a button, as GTK takes a click
    // on it (its clicked signal).
    void clickWidget(GtkWidget* widget, int dx = -1) const;
    // A key (a GDK key value) pressed and released with the pointer over the
    // point (the X server gives the keyboard to the window under the pointer).
    void pressKey(guint key, GdkPoint over) const;
    // The text typed key by key with the pointer over the point, Shift held
    // for a character on the shifted level of its key (":" on most layouts).
    void typeText(const std::string& text, GdkPoint over) const;
    // A name typed into GTK's file chooser as a person does: Ctrl+L opens its
    // location entry, the name goes in key by key (the chooser shows the
    // folder that holds it), what the entry suggests past it goes with Delete,
    // then Return.
    void typeIntoFileChooser(GtkWidget* dialog, const std::string& name) const;
    // The window's X window destroyed by another client (as a crashing
    // window manager or "xdotool windowclose" does).
    void destroyFromOutside(GtkWidget* window) const;
    // The X window showing a realized toplevel.
    static unsigned long xWindowOf(GtkWidget* window);
    // The X window the keyboard goes to (the X server's input focus).
    static unsigned long keyboardWindow();
    // A key pressed and released while the modifier keys (GDK key values) are
    // held, wherever the keyboard goes.
    void pressKeyWith(std::initializer_list<guint> held, guint key) const;
    // The left button pressed at one point, the pointer moved in steps to the
    // other (the program's pending work run between steps) and released there.
    void drag(GdkPoint from, GdkPoint to, const std::function<void()>& betweenSteps) const;

    // The window as it is on screen, as PNG under the build tree's
    // screenshots/ (on Wayland, as GTK draws it, named NAME-wayland).
    static std::filesystem::path screenshot(GtkWindow* window, const std::string& name) {
        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window));
        const bool wayland = shared() != nullptr && shared()->onWayland();
        GdkPixbuf* pixbuf = wayland ? drawnPixbuf(GTK_WIDGET(window))
                                    : gdk_pixbuf_get_from_window(shown, 0, 0, gdk_window_get_width(shown),
                                                                 gdk_window_get_height(shown));
        const auto path = folder / (name + (wayland ? "-wayland" : "") + ".png");
        if (pixbuf == nullptr || !gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr)) {
            ADD_FAILURE() << "no screenshot of " << name;
        }
        if (pixbuf != nullptr) {
            g_object_unref(pixbuf);
        }
        return path;
    }

    ~GtkDesktop();

private:
    static std::unique_ptr<GtkDesktop> start();
    static GdkPixbuf* drawnPixbuf(GtkWidget* widget);
    // The X server's hands: false, and the test fails, on Wayland.
    bool xHands() const;

    explicit GtkDesktop(std::unique_ptr<XvfbDisplay> xvfb) : xvfb_(std::move(xvfb)) {}

    std::unique_ptr<XvfbDisplay> xvfb_;  // none on Wayland
    _XDisplay* input_ = nullptr;  // the hands: a connection of their own
};

#define SKIP_WITHOUT_DESKTOP()                                                  \
    if (GtkDesktop::shared() == nullptr) {                                      \
        GTEST_SKIP() << "no virtual display here (Xvfb missing or not starting)"; \
    }
