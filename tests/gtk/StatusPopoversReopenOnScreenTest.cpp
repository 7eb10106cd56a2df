// The status menu's popovers open their window every time they are chosen,
// however the last one went (Escape in it, a click elsewhere) and after the
// welcome window was closed while one was shown, on a display whose window
// manager keeps its lists as a desktop's does: it lists a window of ours as it
// maps, gives it the focus only a moment later, and gives the focus back to
// the desktop when one of ours goes. The applications are read from the root
// window as the program reads them (its own window given the focus makes it
// frontmost, so that a click elsewhere is a change away from it); whether a
// popover is on screen is read from GTK and the X server.

#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/running_apps/RunningApps.h"
#include "interface/WelcomeWindow.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/status/StatusMenu.h"
#include "interface/windows/ShowWindowTag.h"
#include "platform/host/apps/EwmhApplications.h"
#include "platform/ui/Application.h"
#include "platform/ui/Popover.h"
#include "platform/ui/Workspace.h"
#include "tests/app/AppFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/PresentedOnScreen.h"

// Last: the X headers define macros that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include "app/ControllerParts.h"

namespace {

namespace ui = platform::ui;

// The window manager's lists on the root window: other programs' windows (the
// desktop's first) and the windows of ours that are mapped, and the active window.
class StandInWindowManager {
public:
    StandInWindowManager() : x_(XOpenDisplay(gdk_display_get_name(gdk_display_get_default()))) {
        XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
        desktop_ = otherProgramsWindow("Desktop");
        publish();
        activate(desktop_);
    }
    ~StandInWindowManager() { XCloseDisplay(x_); }
    StandInWindowManager(const StandInWindowManager&) = delete;
    StandInWindowManager& operator=(const StandInWindowManager&) = delete;

    // Lists the windows of ours mapped since and lets go of those unmapped,
    // after which the desktop has the focus.
    void follow() {
        while (XPending(x_) > 0) {
            XEvent event;
            XNextEvent(x_, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect && !isOthers(event.xmap.window)) {
                if (std::find(listed_.begin(), listed_.end(), event.xmap.window) == listed_.end()) {
                    listed_.push_back(event.xmap.window);
                }
                publish();
                continue;
            }
            const Window gone = event.type == UnmapNotify     ? event.xunmap.window
                                : event.type == DestroyNotify ? event.xdestroywindow.window
                                                              : 0;
            if (gone != 0 && std::erase(listed_, gone) > 0) {
                publish();
                activate(desktop_);
            }
        }
    }
    // The focus given, a moment after it mapped, to the window of ours mapped last.
    void focusNewest() {
        if (!listed_.empty()) activate(listed_.back());
    }
    // The person clicks the desktop, which takes the focus.
    void clickDesktop() { activate(desktop_); }
    // A program that starts now, whose window is listed after everything so far.
    int launchProgram() {
        otherProgramsWindow("Marker");
        publish();
        return nextProcess_ - 1;
    }
    bool viewable(unsigned long window) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(x_, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }

private:
    Window otherProgramsWindow(const char* windowClass) {
        const Window window = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 10, 10, 0, 0, 0);
        XClassHint hint{const_cast<char*>("main"), const_cast<char*>(windowClass)};
        XSetClassHint(x_, window, &hint);
        long pid = nextProcess_++;
        XChangeProperty(x_, window, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&pid), 1);
        others_.push_back(window);
        return window;
    }
    bool isOthers(Window window) const { return std::find(others_.begin(), others_.end(), window) != others_.end(); }
    Atom atom(const char* name) { return XInternAtom(x_, name, False); }
    void publish() {
        std::vector<long> ids(others_.begin(), others_.end());
        ids.insert(ids.end(), listed_.begin(), listed_.end());
        XChangeProperty(x_, DefaultRootWindow(x_), atom("_NET_CLIENT_LIST"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(ids.data()), static_cast<int>(ids.size()));
        XFlush(x_);
    }
    // Written whether or not it changed, as window managers do.
    void activate(Window window) {
        long id = static_cast<long>(window);
        XChangeProperty(x_, DefaultRootWindow(x_), atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&id), 1);
        XFlush(x_);
    }

    Display* x_;
    Window desktop_ = 0;
    long nextProcess_ = 94301;
    std::vector<Window> others_;  // other programs' windows, never mapped here
    std::vector<Window> listed_;  // ours, as they mapped
};

struct StatusPopover {
    const char* name;
    int64_t menuTag;
    std::function<ui::Popover&(ControllerParts&)> popover;
};

const StatusPopover kStatusPopovers[] = {
    {"Other Time", ShowWindowOtherTime, [](ControllerParts& app) -> ui::Popover& { return *app.customDuration().popover; }},
    {"While App is Running", ShowWindowRunningApps,
     [](ControllerParts& app) -> ui::Popover& { return *app.runningApps().runningAppsPopover; }},
};

class StatusPopoversReopenOnScreen : public PresentedOnScreen<AppFixtureBeforeLaunch> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        AppFixtureBeforeLaunch::SetUp();
        // The program's windows carry this process's number.
        platform::sim::SimOptions options;
        options.processIdentifier = static_cast<int>(::getpid());
        makePlatform(std::move(options));
        windowManager_ = std::make_unique<StandInWindowManager>();
        applications_ = platform::host::EwmhApplications::open(sim().application->workspace(), *sim().runLoop);
        ASSERT_TRUE(applications_);
        store("Show Welcome Window", 1);
        present();
        launch();
    }
    void TearDown() override {
        applications_.reset();
        PresentedOnScreen<AppFixtureBeforeLaunch>::TearDown();
        windowManager_.reset();
    }

    bool pumpUntil(const std::function<bool()>& done, double seconds = 5.0) {
        return GtkDesktop::pumpUntil(done, seconds, [this] {
            windowManager_->follow();
            sim().runLoop->runUntilIdle();
        });
    }
    // Everything the window manager did so far has been read by the program:
    // a program started after it is known.
    bool readByTheProgram() {
        windowManager_->follow();
        const int launched = windowManager_->launchProgram();
        return pumpUntil([&] { return sim().application->workspace().runningApplication(launched) != nullptr; });
    }
    GtkWindow* mappedWindow(const ui::Window& window) {
        GtkWindow* shown = nullptr;
        pumpUntil([&] {
            shown = presenters_->gtkWindowOf(window);
            return shown != nullptr && gtk_widget_get_mapped(GTK_WIDGET(shown));
        });
        return shown;
    }
    // Chosen from the status menu: its window maps and stays on screen
    // while the window manager lists it and gives it the focus.
    void chooseAndSee(const StatusPopover& item) {
        SCOPED_TRACE(item.name);
        ui::Popover& popover = item.popover(app());
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, item.menuTag));
        ASSERT_NE(mappedWindow(*popover.window()), nullptr) << "chosen, no window mapped";
        ASSERT_TRUE(readByTheProgram());
        windowManager_->focusNewest();
        ASSERT_TRUE(readByTheProgram());
        GtkWindow* shown = presenters_->gtkWindowOf(*popover.window());
        ASSERT_NE(shown, nullptr) << "its window went as the window manager listed it";
        EXPECT_TRUE(gtk_widget_get_mapped(GTK_WIDGET(shown)));
        EXPECT_TRUE(windowManager_->viewable(GtkDesktop::xWindowOf(GTK_WIDGET(shown))));
        GdkRectangle frame{0, 0, 0, 0};
        gdk_window_get_frame_extents(gtk_widget_get_window(GTK_WIDGET(shown)), &frame);
        GdkRectangle screen{0, 0, 0, 0};
        gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &screen);
        EXPECT_TRUE(frame.width > 0 && frame.x >= screen.x && frame.y >= screen.y &&
                    frame.x + frame.width <= screen.x + screen.width && frame.y + frame.height <= screen.y + screen.height)
            << "off screen at " << frame.x << "," << frame.y;
    }
    enum class Dismissal { Escape, ClickElsewhere };
    void dismiss(const StatusPopover& item, Dismissal how) {
        SCOPED_TRACE(std::string(item.name) + (how == Dismissal::Escape ? ", Escape" : ", a click elsewhere"));
        ui::Popover& popover = item.popover(app());
        GtkWindow* shown = presenters_->gtkWindowOf(*popover.window());
        ASSERT_NE(shown, nullptr);
        const unsigned long x = GtkDesktop::xWindowOf(GTK_WIDGET(shown));
        if (how == Dismissal::Escape) {
            GtkDesktop::shared()->pressKey(GDK_KEY_Escape, GtkDesktop::screenPoint(GTK_WIDGET(shown)));
        } else {
            windowManager_->clickDesktop();
        }
        EXPECT_TRUE(pumpUntil([&] { return !windowManager_->viewable(x); })) << "not dismissed";
        EXPECT_FALSE(popover.isShown());
        ASSERT_TRUE(readByTheProgram());
    }

    std::unique_ptr<StandInWindowManager> windowManager_;
    std::unique_ptr<platform::host::EwmhApplications> applications_;
};

TEST_F(StatusPopoversReopenOnScreen, EachOpensEveryTimeAfterAnotherWentOrTheWelcomeWindowClosed) {
    GtkWindow* welcome = mappedWindow(*app().welcome().window);
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(readByTheProgram());
    windowManager_->focusNewest();
    const StatusPopover& picker = kStatusPopovers[1];
    chooseAndSee(picker);
    // The welcome window closed by its close button, as the window manager
    // hands it on; the desktop takes the focus, and the picker goes with it.
    gtk_window_close(welcome);
    ASSERT_TRUE(pumpUntil([&] { return !app().welcome().window->isVisible(); }));
    ASSERT_TRUE(readByTheProgram());

    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        for (const StatusPopover& item : kStatusPopovers) {
            chooseAndSee(item);
            if (HasFatalFailure()) return;
            dismiss(item, round % 2 == 0 ? Dismissal::Escape : Dismissal::ClickElsewhere);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
