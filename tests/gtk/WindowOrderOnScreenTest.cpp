// What a person opens while one of Korvane's windows floats (the welcome
// window of the first start) comes on top of it, read as the window manager
// reads the windows. A window manager keeps windows marked "above" in a
// layer over the others and puts a new window that such a window would
// cover below the window in focus: no window of ours may stay marked above
// once another of ours opened. And the new window carries the time of the
// act that opened it, else it is kept from the keyboard (and stacked below).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "features/running_apps/RunningApps.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/status/StatusMenu.h"
#include "interface/windows/ShowWindowTag.h"
#include "platform/ui/Popover.h"
#include "tests/app/AppFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/PresentedOnScreen.h"

// Last: the X headers define macros that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/WelcomeWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/ui/Window.h"

namespace {

// The display as a window manager hears it: the "above" state each window
// is mapped with, then the changes its client asks for (messages to the
// root window, which a window manager acts on), and the windows' user time.
class WindowManagerView {
public:
    WindowManagerView() : x_(XOpenDisplay(gdk_display_get_name(gdk_display_get_default()))) {
        XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
        state_ = XInternAtom(x_, "_NET_WM_STATE", False);
        above_ = XInternAtom(x_, "_NET_WM_STATE_ABOVE", False);
        XSync(x_, False);
    }
    ~WindowManagerView() { XCloseDisplay(x_); }
    WindowManagerView(const WindowManagerView&) = delete;
    WindowManagerView& operator=(const WindowManagerView&) = delete;

    void read() {
        while (XPending(x_) > 0) {
            XEvent event;
            XNextEvent(x_, &event);
            if (event.type == MapNotify) {
                marked_[event.xmap.window] = markedOnProperty(event.xmap.window);
            } else if (event.type == ClientMessage && event.xclient.message_type == state_) {
                const long action = event.xclient.data.l[0];
                for (const int at : {1, 2}) {
                    if (static_cast<Atom>(event.xclient.data.l[at]) != above_) continue;
                    bool& marked = marked_[event.xclient.window];
                    marked = action == 2 ? !marked : action == 1;
                }
            }
        }
    }
    bool markedAbove(unsigned long window) const {
        const auto found = marked_.find(window);
        return found != marked_.end() && found->second;
    }
    // The window's _NET_WM_USER_TIME, on the window itself or on the one it
    // names for it (a client writes there only where the window manager
    // says it reads it); 0 without.
    unsigned long userTime(unsigned long window) const {
        const unsigned long timeWindow = cardinal(window, "_NET_WM_USER_TIME_WINDOW");
        return std::max(cardinal(window, "_NET_WM_USER_TIME"),
                        timeWindow != 0 ? cardinal(timeWindow, "_NET_WM_USER_TIME") : 0);
    }

private:
    bool markedOnProperty(Window window) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool marked = false;
        if (XGetWindowProperty(x_, window, state_, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
                Success &&
            data != nullptr) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count; ++i) marked = marked || atoms[i] == above_;
        }
        if (data != nullptr) XFree(data);
        return marked;
    }
    unsigned long cardinal(unsigned long window, const char* name) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        unsigned long value = 0;
        if (XGetWindowProperty(x_, window, XInternAtom(x_, name, False), 0, 1, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data != nullptr && count == 1) {
            value = *reinterpret_cast<const unsigned long*>(data);
        }
        if (data != nullptr) XFree(data);
        return value;
    }

    Display* x_;
    Atom state_ = None;
    Atom above_ = None;
    std::map<unsigned long, bool> marked_;
};

// The status menu's item with the tag, chosen; 0: a second start of the
// program, which asks the running one for its Preferences window.
struct WayIn {
    const char* name;
    int64_t menuTag;
    std::function<platform::ui::Window*(ControllerParts&)> opened;
};

class WindowOrderOnScreen : public PresentedOnScreen<AppFixtureBeforeLaunch>,
                            public ::testing::WithParamInterface<WayIn> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        AppFixtureBeforeLaunch::SetUp();
        store("Show Welcome Window", 1);
        view_ = std::make_unique<WindowManagerView>();
        present();
    }
    GtkWindow* shownWindow(const platform::ui::Window* window) {
        GtkWindow* shown = nullptr;
        pumpUntil([&] {
            view_->read();
            shown = window != nullptr ? presenters_->gtkWindowOf(*window) : nullptr;
            return shown != nullptr && gtk_widget_get_mapped(GTK_WIDGET(shown));
        });
        return shown;
    }
    std::unique_ptr<WindowManagerView> view_;
};

TEST_P(WindowOrderOnScreen, WhatOpensWhileTheWelcomeWindowFloatsComesOnTop) {
    launch();
    GtkWindow* welcome = shownWindow(app().welcome().window.get());
    ASSERT_NE(welcome, nullptr) << "the first start shows no welcome window";
    const unsigned long welcomeX = GtkDesktop::xWindowOf(GTK_WIDGET(welcome));
    EXPECT_TRUE(view_->markedAbove(welcomeX)) << "the welcome window floats above other programs' windows";

    if (GetParam().menuTag == 0) {
        app().windows().showPreferencesWindow();
    } else {
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, GetParam().menuTag));
    }
    GtkWindow* opened = shownWindow(GetParam().opened(app()));
    ASSERT_NE(opened, nullptr);
    const unsigned long openedX = GtkDesktop::xWindowOf(GTK_WIDGET(opened));
    pumpUntil([&] {
        view_->read();
        return !view_->markedAbove(welcomeX);
    }, 1.0);
    EXPECT_FALSE(view_->markedAbove(welcomeX)) << "the welcome window stays in a layer over what was opened";
    EXPECT_NE(view_->userTime(openedX), 0u) << "opened without the time of the act that opened it";
    EXPECT_GE(view_->userTime(openedX), view_->userTime(welcomeX));
}

INSTANTIATE_TEST_SUITE_P(
    WaysIn, WindowOrderOnScreen,
    ::testing::Values(
        WayIn{"SecondStartsPreferences", 0, [](ControllerParts& app) { return app.prefs().prefsWindow.get(); }},
        WayIn{"MenusPreferences", ShowWindowPreferences,
              [](ControllerParts& app) { return app.prefs().prefsWindow.get(); }},
        WayIn{"MenusOtherTime", ShowWindowOtherTime,
              [](ControllerParts& app) { return app.customDuration().popover->window().get(); }},
        WayIn{"MenusAppPicker", ShowWindowRunningApps,
              [](ControllerParts& app) { return app.runningApps().runningAppsPopover->window().get(); }},
        WayIn{"MenusAbout", ShowWindowAbout, [](ControllerParts& app) { return app.about().window.get(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
