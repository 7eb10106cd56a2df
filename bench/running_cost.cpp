// What a running korvane costs while it keeps the machine awake: processor
// time and wake-ups per second of wall time with an indefinite session (over
// 60 s: quiet cases, where once a minute must be told from never), on private
// buses with a login manager (the inhibitors held), on a desktop (a display and
// a panel showing its item; over 10 s with the preferences window open) and
// with no bus at all; on the desktop with a one-hour session whose time the
// panel item shows (10 s), and with its menu held open in the panel (60 s);
// and headless with the seconds asked for in a title nothing shows (60 s); with
// the menu opened the way a panel that never says it closed does (its menu
// window mapped), closed after 3 s and measured from a second later (60 s);
// with the menu readied by the panel at registration and never shown, beside a
// window manager's own untyped windows, from the readying on (60 s);
// headless with triggers on whose criteria only change on events and do not
// hold, no session (60 s); next to the same figures for `sleep 10` and,
// measured beside each, for a process that only wakes once a second; and its
// resident memory once launched. (The views that count each second, beside
// plain programs on a whole desktop, are bench/counting_cost.cpp's.)
// Beside 30 unrelated clients coming and going on the system bus, or on the
// session bus, and beside 30 changes of its mount table, with no Volume
// criterion and Rizor Avude off (60 s each): what these cost korvane.
// A wake-up is a switch of one of the process's threads off the processor
// (voluntary or not), summed over its threads. Korvane runs in a mount
// namespace of its own where the bench may make one (as root), so that the
// machine's own mounts do not reach it; each window starts once the launch
// has settled.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/MeasuredPrograms.h"
#include "bench/PreparedHome.h"
#include "bench/ShownWindows.h"
#include "tests/platform/host/SpawnProcess.h"
#include "tests/platform/host/XvfbDisplay.h"
#include "tests/platform/host/desktop/DesktopBuses.h"

namespace {

namespace fs = std::filesystem;
constexpr double kWallSeconds = 10.0;
// Long enough to tell "once a minute" from "never".
constexpr double kQuietWallSeconds = 60.0;
// The launch's own delayed work (its first reads, the panel's questions) is over by then.
constexpr int kSettleSeconds = 3;

// Korvane's figures beside the floor's: the least any program pays here for
// waking once a second, measured over the same window.
void reportBesideFloor(benchmark::State& state, const Cost& korvane, const Cost& floor) {
    state.counters["cpu_us_per_wall_s"] = korvane.processorMicroseconds;
    state.counters["wakeups_per_s"] = korvane.wakeups;
    state.counters["idle_wake_us_per_s"] = floor.processorMicroseconds;
    state.counters["idle_wakeups_per_s"] = floor.wakeups;
}

// The process's resident and proportional memory now, under names ending in the suffix.
void reportMemory(benchmark::State& state, const std::string& suffix, pid_t pid) {
    state.counters["resident_MB" + suffix] = static_cast<double>(residentKilobytes(pid).value_or(0)) / 1024.0;
    state.counters["proportional_MB" + suffix] = static_cast<double>(proportionalKilobytes(pid).value_or(0)) / 1024.0;
}

// Measures the running process over the wall time (with the work beside it),
// once the launch has settled (the loader's and the launch's own work is not
// counted), then ends it.
void measure(benchmark::State& state, Started started, bool countMemory, double wallSeconds = kWallSeconds,
             const std::function<void()>& beside = {}) {
    IdleWaker waker;
    std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
    if (countMemory) reportMemory(state, "", started.pid);
    const auto costs = costsOver(wallSeconds, {started.pid, waker.pid()}, beside);
    endStarted(started);
    if (!costs[0] || !costs[1]) {
        state.SkipWithError("the process could not be measured");
        return;
    }
    reportBesideFloor(state, *costs[0], *costs[1]);
}

enum class Setting { Buses, Desktop, NoBus };

// What happens beside korvane while it is measured: nothing, 30 clients
// that each connect to one bus, ask it for its id and leave (one every two
// seconds), or 30 changes of korvane's mount table (a small file system
// mounted and unmounted in its namespace, one change every two seconds).
enum class Beside { Nothing, SystemBusClients, SessionBusClients, MountChanges };
constexpr int kBesideCount = 30;

// The program's arguments, in a mount namespace of its own where the bench
// may make one: the machine's mounts do not reach it there.
std::vector<std::string> inOwnMountNamespace(std::vector<std::string> args) {
    if (geteuid() != 0) return args;
    args.insert(args.begin(), {"/usr/bin/unshare", "--mount", "--propagation", "private"});
    return args;
}

// The work beside korvane (pid) over the window; nothing for Nothing.
std::function<void()> besideWork(Beside beside, pid_t pid, const DesktopBuses* buses, const fs::path& home) {
    if (beside == Beside::Nothing) return {};
    return [beside, pid, system = buses ? buses->systemAddress() : std::string(),
            session = buses ? buses->sessionAddress() : std::string(), home] {
        const fs::path mountPoint = home / "churn";
        fs::create_directories(mountPoint);
        const std::string ns = "--mount=/proc/" + std::to_string(pid) + "/ns/mnt";
        for (int change = 0; change < kBesideCount; ++change) {
            if (beside == Beside::MountChanges) {
                if (change % 2 == 0) {
                    runToEnd({"/usr/bin/nsenter", ns, "/bin/mount", "-t", "tmpfs", "korvane-churn", mountPoint.string()}, {});
                } else {
                    runToEnd({"/usr/bin/nsenter", ns, "/bin/umount", mountPoint.string()}, {});
                }
            } else {
                const bool onSystem = beside == Beside::SystemBusClients;
                runToEnd({"/usr/bin/dbus-send", onSystem ? "--system" : "--session", "--print-reply",
                          "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId"},
                         {std::string(onSystem ? "DBUS_SYSTEM_BUS_ADDRESS=" : "DBUS_SESSION_BUS_ADDRESS=") +
                          (onSystem ? system : session)});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1900));
        }
    };
}


// What is on screen while measuring: only the panel item, or also the
// preferences window, opened from the panel's menu as a person would, or the
// menu itself, opened in the panel and held open, or the menu opened as a panel
// that never says it closed opens it (its menu window mapped, then the menu
// asked for) and closed after 3 s (the window unmapped).
// Or the preferences window opened from the panel's menu and closed again (its
// memory measured once it has gone). Or nothing on screen, where the panel readied the menu once when the item
// registered and never showed it (as GNOME Shell's extension does), beside a
// window manager's own untyped windows mapped for good; measured from the
// readying on, as it opens nothing.
enum class Shown {
    PanelItem,
    Preferences,
    Menu,
    MenuClosedAfter3s,
    MenuReadiedAtRegistration,
    PreferencesVisited
};

// A window on the display that the window manager leaves alone
// (override-redirect): a panel's menu window, typed as a menu, or one of the
// untyped windows a window manager keeps mapped for good (GNOME's focus
// window, 1x1 off the screen, and its guard window over the whole screen),
// which no panel shows a menu in.
class PanelMenuWindow {
public:
    enum class Kind { PanelMenu, WindowManagersFocus, WindowManagersGuard };
    explicit PanelMenuWindow(const std::string& display, Kind kind = Kind::PanelMenu)
        : x_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(x_) != 0) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        window_ = xcb_generate_id(x_);
        const uint32_t overrideRedirect = 1;
        const bool menu = kind == Kind::PanelMenu;
        const bool guard = kind == Kind::WindowManagersGuard;
        const int16_t at = menu ? 10 : guard ? 0 : -100;
        const uint16_t width = menu ? 120 : guard ? screen->width_in_pixels : 1;
        const uint16_t height = menu ? 200 : guard ? screen->height_in_pixels : 1;
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, window_, screen->root, at, at, width, height, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT,
                          &overrideRedirect);
        if (menu) {
            const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE");
            const xcb_atom_t popupMenu = atom("_NET_WM_WINDOW_TYPE_POPUP_MENU");
            xcb_change_property(x_, XCB_PROP_MODE_REPLACE, window_, type, XCB_ATOM_ATOM, 32, 1, &popupMenu);
        }
        xcb_flush(x_);
    }
    ~PanelMenuWindow() { xcb_disconnect(x_); }
    PanelMenuWindow(const PanelMenuWindow&) = delete;
    PanelMenuWindow& operator=(const PanelMenuWindow&) = delete;

    bool ready() const { return xcb_connection_has_error(x_) == 0 && window_ != 0; }
    void map(bool mapped) {
        if (mapped) {
            xcb_map_window(x_, window_);
        } else {
            xcb_unmap_window(x_, window_);
        }
        free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr));  // done once answered
    }

private:
    xcb_atom_t atom(const char* name) { return internAtom(x_, name); }

    xcb_connection_t* x_;
    xcb_window_t window_ = 0;
};

// A window manager's announcement on the display, as every desktop's window
// manager makes it: its check window, named on the root window and on itself,
// and the list of what it supports (nothing here). Without one GTK asks the X
// server at every frame it draws whether a window manager has come, a round
// trip no desktop makes a program pay.
class WindowManagerAnnouncement {
public:
    explicit WindowManagerAnnouncement(const std::string& display) : x_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(x_) != 0) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        const xcb_window_t check = xcb_generate_id(x_);
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, check, screen->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t supportingCheck = atom("_NET_SUPPORTING_WM_CHECK");
        for (const xcb_window_t named : {screen->root, check}) {
            xcb_change_property(x_, XCB_PROP_MODE_REPLACE, named, supportingCheck, XCB_ATOM_WINDOW, 32, 1, &check);
        }
        const char name[] = "bench";
        xcb_change_property(x_, XCB_PROP_MODE_REPLACE, check, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            sizeof name - 1, name);
        xcb_change_property(x_, XCB_PROP_MODE_REPLACE, screen->root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 0,
                            nullptr);
        free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr));  // made once answered
    }
    ~WindowManagerAnnouncement() { xcb_disconnect(x_); }
    WindowManagerAnnouncement(const WindowManagerAnnouncement&) = delete;
    WindowManagerAnnouncement& operator=(const WindowManagerAnnouncement&) = delete;

private:
    xcb_atom_t atom(const char* name) { return internAtom(x_, name); }

    xcb_connection_t* x_;
};

void runKorvane(benchmark::State& state, Setting setting, Session session = Session::Indefinite,
                Shown shown = Shown::PanelItem, double wallSeconds = kWallSeconds, Beside beside = Beside::Nothing) {
    const fs::path home = preparedHome(session);
    std::optional<DesktopBuses> buses;
    if (setting == Setting::Buses) buses.emplace(std::initializer_list<const char*>{"logind"});
    if (setting == Setting::Desktop) buses.emplace(std::initializer_list<const char*>{"logind", "sni-watcher"});
    std::optional<XvfbDisplay> display;
    std::optional<WindowManagerAnnouncement> windowManager;
    if (setting == Setting::Desktop) {
        display.emplace();
        if (display->ready()) windowManager.emplace(display->name());
    }
    const std::string nowhere = "unix:path=" + (home / "no-bus").string();
    for (auto _ : state) {
        if (buses && !buses->ready()) {
            state.SkipWithError("the private buses did not start");
            break;
        }
        std::vector<std::string> environment{
            "HOME=" + home.string(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
            "DBUS_SYSTEM_BUS_ADDRESS=" + (buses ? buses->systemAddress() : nowhere),
            "DBUS_SESSION_BUS_ADDRESS=" + (buses ? buses->sessionAddress() : nowhere)};
        if (display && display->ready()) environment.push_back("DISPLAY=" + display->name());
        auto started = spawn(inOwnMountNamespace({KORV_PROGRAM_PATH}), environment);
        if (started.pid < 0 || !waitForLog(started.log, "Korvane is running")) {
            state.SkipWithError("korvane did not finish its launch");
            break;
        }
        if (shown == Shown::MenuReadiedAtRegistration) {
            const std::string on = display ? display->name() : std::string();
            PanelMenuWindow focus(on, PanelMenuWindow::Kind::WindowManagersFocus);
            PanelMenuWindow guard(on, PanelMenuWindow::Kind::WindowManagersGuard);
            for (PanelMenuWindow* window : {&focus, &guard}) {
                if (window->ready()) window->map(true);
            }
            if (!focus.ready() || !guard.ready() || !buses || buses->run("start_host('preloading')") != "OK None" ||
                buses->run("wait_for(lambda: hosts['preloading'].readied) == 1") != "OK True") {
                state.SkipWithError("no panel readied the menu");
                endStarted(started);
                break;
            }
            measure(state, started, false, wallSeconds);
            continue;
        }
        if (shown == Shown::MenuClosedAfter3s) {
            PanelMenuWindow menuWindow(display ? display->name() : std::string());
            if (!menuWindow.ready() || !buses) {
                state.SkipWithError("the panel's menu window could not be made");
                endStarted(started);
                break;
            }
            menuWindow.map(true);
            buses->run("panel_object('/MenuBar').AboutToShow(0, dbus_interface=DBUSMENU)");
            std::this_thread::sleep_for(std::chrono::seconds(3));
            menuWindow.map(false);
        } else if (shown != Shown::PanelItem) {
            const bool preferences = shown == Shown::Preferences || shown == Shown::PreferencesVisited;
            const std::string open = preferences ? "panel_choose('Preferences…')" : "panel_event(0, 'opened')";
            const std::string opened = shown == Shown::Menu ? "OK None" : "OK True";
            if (shown == Shown::PreferencesVisited) {
                std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
                reportMemory(state, "_before_visit", started.pid);
            }
            if (!buses || buses->run(open) != opened) {
                state.SkipWithError("what is measured could not be opened from the panel's menu");
                endStarted(started);
                break;
            }
            // What opened is drawn and settles before the time is measured.
            std::this_thread::sleep_for(std::chrono::seconds(2));
            if (shown == Shown::PreferencesVisited) {
                reportMemory(state, "_preferences_open", started.pid);
                if (!display || !closeItsWindow(display->name(), started.pid)) {
                    state.SkipWithError("the preferences window could not be closed");
                    endStarted(started);
                    break;
                }
            }
        }
        measure(state, started, true, wallSeconds, besideWork(beside, started.pid, buses ? &*buses : nullptr, home));
    }
    fs::remove_all(home);
}

void BM_KorvaneSessionOnPrivateBuses(benchmark::State& state) {
    runKorvane(state, Setting::Buses, Session::Indefinite, Shown::PanelItem, kQuietWallSeconds);
}
void BM_KorvaneSessionOnTheDesktop(benchmark::State& state) {
    runKorvane(state, Setting::Desktop, Session::Indefinite, Shown::PanelItem, kQuietWallSeconds);
}
void BM_KorvanePreferencesOpenOnTheDesktop(benchmark::State& state) {
    runKorvane(state, Setting::Desktop, Session::Indefinite, Shown::Preferences);
}
// Its memory before the visit, with the window open and once it was closed as
// a person closes it and no window of korvane's is on screen (resident_MB and
// proportional_MB, then _before_visit and _preferences_open).
void BM_KorvaneAfterAVisitToPreferencesOnTheDesktop(benchmark::State& state) {
    runKorvane(state, Setting::Desktop, Session::Indefinite, Shown::PreferencesVisited);
}
void BM_KorvaneSessionWithoutBus(benchmark::State& state) {
    runKorvane(state, Setting::NoBus, Session::Indefinite, Shown::PanelItem, kQuietWallSeconds);
}
void BM_KorvaneTimedSessionShownOnTheDesktop(benchmark::State& state) {
    runKorvane(state, Setting::Desktop, Session::TimedTimeShown);
}
// The menu's countdown changes each second: the floor is one wake-up a second
// (beside plain programs and a real panel, bench/counting_cost.cpp measures it).
void BM_KorvaneTimedSessionMenuHeldOpenOnTheDesktop(benchmark::State& state) {
    runKorvane(state, Setting::Desktop, Session::TimedTimeShown, Shown::Menu, kQuietWallSeconds);
}
// No display and no bus: nothing shows the title, whatever it would show.
void BM_KorvaneTimedSessionSecondsTitleHeadless(benchmark::State& state) {
    runKorvane(state, Setting::NoBus, Session::TimedSecondsShown, Shown::PanelItem, kQuietWallSeconds);
}

// A panel that never says the menu closed: from a second after its window went,
// nothing of the menu is sent.
void BM_KorvaneTimedSessionMenuClosedAfter3sOnTheDesktop(benchmark::State& state) {
    runKorvane(state, Setting::Desktop, Session::TimedTimeShown, Shown::MenuClosedAfter3s, kQuietWallSeconds);
}
// A panel that readied the menu at registration and never showed it, beside a
// window manager's own windows: once a minute, when the time shown changes.
void BM_KorvaneTimedSessionMenuReadiedAtRegistrationOnTheDesktop(benchmark::State& state) {
    runKorvane(state, Setting::Desktop, Session::TimedTimeShown, Shown::MenuReadiedAtRegistration, kQuietWallSeconds);
}
// Clients that only pass by on the buses, and mounts nothing reads: no wake-up.
void BM_KorvaneSessionBeside30SystemBusClients(benchmark::State& state) {
    runKorvane(state, Setting::Buses, Session::Indefinite, Shown::PanelItem, kQuietWallSeconds, Beside::SystemBusClients);
}
void BM_KorvaneSessionBeside30SessionBusClients(benchmark::State& state) {
    runKorvane(state, Setting::Desktop, Session::Indefinite, Shown::PanelItem, kQuietWallSeconds,
               Beside::SessionBusClients);
}
void BM_KorvaneSessionBeside30MountChanges(benchmark::State& state) {
    if (geteuid() != 0) {
        state.SkipWithError("mounting in korvane's own mount namespace needs root");
        return;
    }
    runKorvane(state, Setting::Buses, Session::Indefinite, Shown::PanelItem, kQuietWallSeconds, Beside::MountChanges);
}
// Nothing that changes: the engine waits for the notices of its inputs.
void BM_KorvaneTriggersWaitingForEventsHeadless(benchmark::State& state) {
    runKorvane(state, Setting::NoBus, Session::TriggersWaiting, Shown::PanelItem, kQuietWallSeconds);
}

// `sleep 10`'s ten seconds, measured like korvane's (it sleeps on past the
// settling second and the window, so its exit is not counted).
void BM_Sleep10(benchmark::State& state) {
    for (auto _ : state) {
        auto started = spawn({"/bin/sleep", "13"}, {"PATH=/usr/bin:/bin"});
        if (started.pid < 0) {
            state.SkipWithError("sleep could not be started");
            break;
        }
        measure(state, started, false);
    }
}

BENCHMARK(BM_KorvaneSessionOnPrivateBuses)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneSessionOnTheDesktop)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvanePreferencesOpenOnTheDesktop)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneAfterAVisitToPreferencesOnTheDesktop)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneSessionWithoutBus)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneTimedSessionShownOnTheDesktop)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneTimedSessionMenuHeldOpenOnTheDesktop)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneTimedSessionSecondsTitleHeadless)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneTimedSessionMenuClosedAfter3sOnTheDesktop)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneTimedSessionMenuReadiedAtRegistrationOnTheDesktop)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneTriggersWaitingForEventsHeadless)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneSessionBeside30SystemBusClients)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneSessionBeside30SessionBusClients)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneSessionBeside30MountChanges)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Sleep10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
