// Applications with windows on a virtual X display: a small X client plays
// the window manager (it keeps the root window's lists) and opens, activates
// and closes windows; the workspace hears the launches, activations and quits.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/apps/EwmhApplications.h"
#include "platform/ui/RunningApplication.h"
#include "platform/ui/Workspace.h"
#include "tests/platform/host/XvfbDisplay.h"

// After the test framework and our headers, which have names X defines as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The window manager's part: windows with a class and a process number, and
// the root window's client list and active window.
class FakeWindowManager {
public:
    FakeWindowManager() : display_(XOpenDisplay(nullptr)) {}
    ~FakeWindowManager() {
        if (display_) XCloseDisplay(display_);
    }
    bool ready() const { return display_ != nullptr; }

    Window open(const char* windowClass, long pid) {
        const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        XClassHint hint{const_cast<char*>("main"), const_cast<char*>(windowClass)};
        XSetClassHint(display_, window, &hint);
        XChangeProperty(display_, window, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&pid), 1);
        clients_.push_back(window);
        publish();
        return window;
    }
    void close(Window window) {
        std::erase(clients_, window);
        XDestroyWindow(display_, window);
        publish();
    }
    // A window manager's list lags behind a window that its client destroys.
    void destroyButKeepListed(Window window) {
        XDestroyWindow(display_, window);
        XSync(display_, False);
    }
    void activate(Window window) {
        long id = static_cast<long>(window);
        XChangeProperty(display_, DefaultRootWindow(display_), atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&id), 1);
        XFlush(display_);
    }

private:
    Atom atom(const char* name) { return XInternAtom(display_, name, False); }
    void publish() {
        std::vector<long> ids(clients_.begin(), clients_.end());
        XChangeProperty(display_, DefaultRootWindow(display_), atom("_NET_CLIENT_LIST"), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(ids.data()), static_cast<int>(ids.size()));
        XFlush(display_);
    }

    Display* display_;
    std::vector<Window> clients_;
};

TEST(EwmhApplicationsTest, LaunchesActivationsAndQuitsReachTheWorkspace) {
    XvfbDisplay xvfb;
    if (!xvfb.ready()) GTEST_SKIP() << "no virtual X display here";
    FakeWindowManager manager;
    ASSERT_TRUE(manager.ready());
    const Window editor = manager.open("Editor", 4001);
    manager.open("Editor", 4001);  // a second window of the same process

    platform::RealClock clock;
    platform::Log log(platform::Log::Sink::Capture);
    platform::RunLoop loop(clock, log);
    platform::NotificationCenter center;
    platform::ui::Workspace workspace(center, log);
    std::vector<std::string> heard;
    for (const auto name : {platform::ui::Workspace::didLaunchApplicationNotification,
                            platform::ui::Workspace::didTerminateApplicationNotification,
                            platform::ui::Workspace::didActivateApplicationNotification}) {
        center.addObserver(std::string(name), nullptr, [&heard, name](const platform::Notification& n) {
            const auto* application = dynamic_cast<const platform::ui::RunningApplication*>(n.object);
            heard.push_back(std::string(name) + " " + (application ? application->localizedName().value_or("") : ""));
        });
    }
    const auto waitFor = [&](size_t count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (heard.size() < count && std::chrono::steady_clock::now() < end) loop.runFor(0.02);
        return heard.size() >= count;
    };

    auto applications = platform::host::EwmhApplications::open(workspace, loop);
    ASSERT_TRUE(applications);
    ASSERT_TRUE(workspace.runningApplication(4001));
    EXPECT_EQ(workspace.runningApplication(4001)->localizedName(), "Editor");
    EXPECT_TRUE(heard.empty()) << "what ran at start is not announced";

    const Window terminal = manager.open("Terminal", 4002);
    ASSERT_TRUE(waitFor(1));
    manager.activate(terminal);
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(workspace.frontmostApplication(), workspace.runningApplication(4002));
    manager.activate(editor);
    ASSERT_TRUE(waitFor(3));
    manager.close(terminal);
    ASSERT_TRUE(waitFor(4));
    EXPECT_EQ(heard, (std::vector<std::string>{"WorkspaceDidLaunchApplication Terminal",
                                               "WorkspaceDidActivateApplication Terminal",
                                               "WorkspaceDidActivateApplication Editor",
                                               "WorkspaceDidTerminateApplication Terminal"}));
    EXPECT_FALSE(workspace.runningApplication(4002));
}

// The program makes itself frontmost as it opens a window, before the window
// manager gives that window the focus (a window manager that prevents focus
// stealing never gives it): the window manager lists the new window, or
// writes the active window again unchanged, and the reading that follows
// still names the other program's window. Only a change of the active window
// is an activation: such a reading leaves the program frontmost (else its
// popover, which closes when the program stops being frontmost, would close
// as it opens); a window activated since still makes its program frontmost.
TEST(EwmhApplicationsTest, OnlyAChangeOfTheActiveWindowActivatesItsApplication) {
    XvfbDisplay xvfb;
    if (!xvfb.ready()) GTEST_SKIP() << "no virtual X display here";
    FakeWindowManager manager;
    ASSERT_TRUE(manager.ready());
    const Window desktop = manager.open("Desktop", 4201);
    manager.activate(desktop);

    platform::RealClock clock;
    platform::Log log(platform::Log::Sink::Capture);
    platform::RunLoop loop(clock, log);
    platform::NotificationCenter center;
    platform::ui::Workspace workspace(center, log);
    platform::ui::RunningApplication::Info self;
    self.processIdentifier = static_cast<int>(::getpid());
    self.localizedName = "Korvane";
    const auto program = workspace.applicationLaunched(self, false);
    auto applications = platform::host::EwmhApplications::open(workspace, loop);
    ASSERT_TRUE(applications);
    ASSERT_EQ(workspace.frontmostApplication(), workspace.runningApplication(4201));
    const auto frontmost = [&] {
        const auto application = workspace.frontmostApplication();
        return application ? application->localizedName().value_or("?") : std::string("none");
    };
    // A program launched after a change is heard once that change was taken.
    long marker = 4210;
    const auto taken = [&] {
        const long pid = ++marker;
        manager.open("Marker", pid);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!workspace.runningApplication(static_cast<int>(pid)) && std::chrono::steady_clock::now() < end) {
            loop.runFor(0.02);
        }
        return workspace.runningApplication(static_cast<int>(pid)) != nullptr;
    };

    Window own = 0;
    const struct {
        const char* what;
        std::function<void()> windowManager;
    } unchanged[] = {
        {"the program's new window listed", [&] { own = manager.open("Korvane", ::getpid()); }},
        {"the same active window written again", [&] { manager.activate(desktop); }},
    };
    for (const auto& step : unchanged) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(workspace.activate(*program));
        step.windowManager();
        ASSERT_TRUE(taken());
        EXPECT_EQ(frontmost(), "Korvane") << "a reading that changed nothing activated another";
    }

    const Window terminal = manager.open("Terminal", 4202);
    manager.activate(terminal);
    ASSERT_TRUE(taken());
    EXPECT_EQ(frontmost(), "Terminal");
    ASSERT_TRUE(workspace.activate(*program));
    manager.activate(desktop);
    ASSERT_TRUE(taken());
    EXPECT_EQ(frontmost(), "Desktop");
    // The program's own window given the focus makes it frontmost, so that
    // a click on the desktop afterwards is a change away from it.
    manager.activate(own);
    ASSERT_TRUE(taken());
    EXPECT_EQ(frontmost(), "Korvane");
    manager.activate(desktop);
    ASSERT_TRUE(taken());
    EXPECT_EQ(frontmost(), "Desktop");
}

// Reading a window that is already gone is an X error, which must not end the
// program: before the toolkit starts, Xlib's own handler would exit.
TEST(EwmhApplicationsTest, AListedWindowThatIsAlreadyGoneIsPassedOver) {
    XvfbDisplay xvfb;
    if (!xvfb.ready()) GTEST_SKIP() << "no virtual X display here";
    FakeWindowManager manager;
    ASSERT_TRUE(manager.ready());
    manager.open("Editor", 4101);
    manager.destroyButKeepListed(manager.open("Closing", 4102));

    platform::RealClock clock;
    platform::Log log(platform::Log::Sink::Capture);
    platform::RunLoop loop(clock, log);
    platform::NotificationCenter center;
    platform::ui::Workspace workspace(center, log);
    auto applications = platform::host::EwmhApplications::open(workspace, loop);
    ASSERT_TRUE(applications);
    EXPECT_TRUE(workspace.runningApplication(4101));
    EXPECT_FALSE(workspace.runningApplication(4102));
    // The reader goes on following the list.
    manager.open("Terminal", 4103);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!workspace.runningApplication(4103) && std::chrono::steady_clock::now() < end) loop.runFor(0.02);
    EXPECT_TRUE(workspace.runningApplication(4103));
}

TEST(EwmhApplicationsTest, NoneWithoutAnXDisplay) {
    const char* saved = getenv("DISPLAY");
    const std::string previous = saved ? saved : "";
    unsetenv("DISPLAY");
    platform::VirtualClock clock;
    platform::Log log(platform::Log::Sink::Capture);
    platform::RunLoop loop(clock, log);
    platform::NotificationCenter center;
    platform::ui::Workspace workspace(center, log);
    EXPECT_EQ(platform::host::EwmhApplications::open(workspace, loop), nullptr);
    if (saved) setenv("DISPLAY", previous.c_str(), 1);
}

}  // namespace
