#pragma once

// A virtual X display for the whole test program, GTK initialised on it,
// and a person's hands on it through the X server (XTest): GTK can open only
// one display in a process, so the display outlives every test.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "tests/platform/host/XvfbDisplay.h"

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

    // The widget's centre (or the point at dx from its left edge) on the screen.
    static GdkPoint screenPoint(GtkWidget* widget, int dx = -1) {
        GtkWidget* top = gtk_widget_get_toplevel(widget);
        int x = 0;
        int y = 0;
        gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
        int originX = 0;
        int originY = 0;
        gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
        const int width = gtk_widget_get_allocated_width(widget);
        const int height = gtk_widget_get_allocated_height(widget);
        return GdkPoint{originX + x + (dx >= 0 ? dx : width / 2), originY + y + height / 2};
    }

    // A left click at the point, through the X server.
    void click(GdkPoint at) const {
        XTestFakeMotionEvent(input_, -1, at.x, at.y, CurrentTime);
        XTestFakeButtonEvent(input_, 1, True, CurrentTime);
        XTestFakeButtonEvent(input_, 1, False, CurrentTime);
        XFlush(input_);
    }

    // A key pressed and released with the pointer over the point (the X
    // server gives the keyboard to the window under the pointer).
    void pressKey(KeySym key, GdkPoint over) const {
        XTestFakeMotionEvent(input_, -1, over.x, over.y, CurrentTime);
        const KeyCode code = XKeysymToKeycode(input_, key);
        XTestFakeKeyEvent(input_, code, True, CurrentTime);
        XTestFakeKeyEvent(input_, code, False, CurrentTime);
        XFlush(input_);
    }

    // The window as it is on screen, as PNG under the build tree's screenshots/.
    static std::filesystem::path screenshot(GtkWindow* window, const std::string& name) {
        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window));
        GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(shown, 0, 0, gdk_window_get_width(shown),
                                                       gdk_window_get_height(shown));
        const auto path = folder / (name + ".png");
        if (pixbuf == nullptr || !gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr)) {
            ADD_FAILURE() << "no screenshot of " << name;
        }
        if (pixbuf != nullptr) {
            g_object_unref(pixbuf);
        }
        return path;
    }

    ~GtkDesktop() {
        if (input_ != nullptr) {
            XCloseDisplay(input_);
        }
    }

private:
    static std::unique_ptr<GtkDesktop> start() {
        auto desktop = std::unique_ptr<GtkDesktop>(new GtkDesktop);
        if (!desktop->xvfb_.ready()) {
            return nullptr;
        }
        setenv("GDK_BACKEND", "x11", 1);
        unsetenv("WAYLAND_DISPLAY");
        // No accessibility bus or settings daemon on the virtual display.
        setenv("NO_AT_BRIDGE", "1", 1);
        setenv("GTK_THEME", "Adwaita", 1);
        int events = 0;
        int errors = 0;
        int major = 0;
        int minor = 0;
        desktop->input_ = XOpenDisplay(desktop->xvfb_.name().c_str());
        if (desktop->input_ == nullptr ||
            !XTestQueryExtension(desktop->input_, &events, &errors, &major, &minor) ||
            !gtk_init_check(nullptr, nullptr)) {
            return nullptr;
        }
        return desktop;
    }

    GtkDesktop() : xvfb_(1280, 1024) {}

    XvfbDisplay xvfb_;
    Display* input_ = nullptr;
};

#define SKIP_WITHOUT_DESKTOP()                                                  \
    if (GtkDesktop::shared() == nullptr) {                                      \
        GTEST_SKIP() << "no virtual display here (Xvfb missing or not starting)"; \
    }
