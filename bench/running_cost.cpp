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
// window manager's own untyped windows, from a minute on (60 s);
// headless with triggers on whose criteria only change on events and do not
// hold, no session (60 s); next to the same figures for `sleep 10` and,
// measured beside each, for a process that only wakes once a second; and its
// resident memory once launched. With a counted session, the About window and
// the preferences window's Statistics pane, each counting each second (30 s),
// beside a plain C GTK window counting in one label (bench/plain_counting_window.c).
// On a real Xfce panel where one is installed:
// its menu held open in the panel's tray during a timed session (60 s), korvane's
// and the tray's cost, beside the tray's with a plain item's menu open, counting
// down each second in one label or never changing.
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

#include "bench/ProcessCost.h"
#include "bench/XfceDesktop.h"
#include "platform/host/panel/PanelStatusItem.h"
#include "tests/platform/host/SpawnProcess.h"
#include "tests/platform/host/XvfbDisplay.h"
#include "tests/platform/host/desktop/DesktopBuses.h"

namespace {

namespace fs = std::filesystem;
constexpr double kWallSeconds = 10.0;
// Long enough to tell "once a minute" from "never".
constexpr double kQuietWallSeconds = 60.0;
// Six windows of 5 s for a counting window beside a plain one.
constexpr double kCountingWallSeconds = 30.0;
// The launch's own delayed work (its first reads, the panel's questions) is over by then.
constexpr int kSettleSeconds = 3;

struct Started {
    pid_t pid = -1;
    int log = -1;
};

Started spawn(std::vector<std::string> args, std::vector<std::string> environment) {
    int logPipe[2];
    if (pipe2(logPipe, O_CLOEXEC) != 0) return {};
    Started started;
    started.pid = spawnProcess(std::move(args), {.environment = std::move(environment),
                                                 .descriptors = {{logPipe[1], STDERR_FILENO}}});
    ::close(logPipe[1]);
    started.log = logPipe[0];
    return started;
}

bool waitForLog(int fd, const std::string& text) {
    std::string log;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (log.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd watched{fd, POLLIN, 0};
        if (poll(&watched, 1, 1000) <= 0) continue;
        char chunk[4096];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0) return false;
        log.append(chunk, static_cast<size_t>(got));
    }
    return log.find(text) != std::string::npos;
}

// Ends a started process and its log.
void endStarted(const Started& started) {
    if (started.pid > 0) {
        kill(started.pid, SIGTERM);
        waitpid(started.pid, nullptr, 0);
    }
    if (started.log >= 0) ::close(started.log);
}

// What a process spends per second of wall time: processor microseconds and wake-ups.
struct Cost {
    double processorMicroseconds = 0;
    double wakeups = 0;
};

// What each process spends over the wall time, while the work runs beside
// them; nullopt for one that could not be measured.
std::vector<std::optional<Cost>> costsOver(double wallSeconds, const std::vector<pid_t>& pids,
                                           const std::function<void()>& beside = {}) {
    std::vector<std::optional<uint64_t>> processorBefore;
    std::vector<std::optional<std::map<std::string, uint64_t>>> switchesBefore;
    for (const pid_t pid : pids) {
        processorBefore.push_back(processorNanoseconds(pid));
        switchesBefore.push_back(threadContextSwitches(pid));
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    std::thread work;
    if (beside) work = std::thread(beside);
    std::this_thread::sleep_until(end);
    std::vector<std::optional<Cost>> costs;
    for (size_t index = 0; index < pids.size(); ++index) {
        const auto processorAfter = processorNanoseconds(pids[index]);
        const auto switchesAfter = threadContextSwitches(pids[index]);
        if (!processorBefore[index] || !switchesBefore[index] || !processorAfter || !switchesAfter) {
            costs.emplace_back();
            continue;
        }
        costs.push_back(Cost{static_cast<double>(*processorAfter - *processorBefore[index]) / 1000.0 / wallSeconds,
                             static_cast<double>(switchesBetween(*switchesBefore[index], *switchesAfter)) / wallSeconds});
    }
    if (work.joinable()) work.join();
    return costs;
}

// A measured process's two figures, under names that start with what it is.
void report(benchmark::State& state, const std::string& who, const Cost& cost) {
    state.counters[who + "_cpu_us_per_s"] = cost.processorMicroseconds;
    state.counters[who + "_wakeups_per_s"] = cost.wakeups;
}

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

// A plain program beside korvane is measured with it in this many windows in
// turn: korvane's processor time over the plain one's in each, the median
// reported, so that a window where the machine was busy with other work moves
// the figure little.
constexpr int kRatioWindows = 6;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Measures the running process over the wall time (with the work beside it),
// once the launch has settled (the loader's and the launch's own work is not
// counted), then ends it.
// A plain program measured in the same windows is reported beside korvane
// under its name (counting_item, counting_window), with the median ratio.
void measure(benchmark::State& state, Started started, bool countMemory, double wallSeconds = kWallSeconds,
             const std::function<void()>& beside = {}, pid_t plainItem = -1,
             const std::string& plainName = "counting_item") {
    IdleWaker waker;
    std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
    if (countMemory) reportMemory(state, "", started.pid);
    std::vector<pid_t> measured{started.pid, waker.pid()};
    if (plainItem > 0) measured.push_back(plainItem);
    const int windows = plainItem > 0 ? kRatioWindows : 1;
    std::vector<Cost> sums(measured.size());
    std::vector<double> ratios;
    for (int window = 0; window < windows; ++window) {
        const auto costs = costsOver(wallSeconds / windows, measured, window == 0 ? beside : std::function<void()>{});
        for (size_t index = 0; index < measured.size(); ++index) {
            if (!costs[index]) {
                endStarted(started);
                state.SkipWithError("the process could not be measured");
                return;
            }
            sums[index].processorMicroseconds += costs[index]->processorMicroseconds / windows;
            sums[index].wakeups += costs[index]->wakeups / windows;
        }
        if (plainItem > 0 && costs[2]->processorMicroseconds > 0) {
            ratios.push_back(costs[0]->processorMicroseconds / costs[2]->processorMicroseconds);
        }
    }
    endStarted(started);
    reportBesideFloor(state, sums[0], sums[1]);
    if (plainItem > 0) {
        report(state, plainName, sums[2]);
        if (sums[2].processorMicroseconds > 0) {
            state.counters["cpu_per_" + plainName + "_cpu"] = sums[0].processorMicroseconds / sums[2].processorMicroseconds;
        }
        if (!ratios.empty()) state.counters["cpu_per_" + plainName + "_cpu_median"] = median(ratios);
    }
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

// Runs the program to its end, its output dropped.
void runToEnd(std::vector<std::string> args, std::vector<std::string> environment) {
    const pid_t pid = spawnProcess(std::move(args), {.environment = std::move(environment), .dropOutput = true,
                                                     .dropErrors = true});
    if (pid > 0) waitpid(pid, nullptr, 0);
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

// The stored preferences beside the session at launch: none (an indefinite
// session, the panel item showing only its icon), or a one-hour countdown
// (the seventh default duration) whose time the title shows in minutes, or
// in seconds; or no session, with triggers on whose criteria wait for events
// (the Wi-Fi network, the power source, the displays, a USB and a Bluetooth
// device, a mounted volume, the audio output) and none of which holds.
// Or an indefinite session counted by the statistics.
enum class Session { Indefinite, TimedTimeShown, TimedSecondsShown, TriggersWaiting, Counted };

// What is on screen while measuring: only the panel item, or also the
// preferences window, opened from the panel's menu as a person would, or the
// menu itself, opened in the panel and held open, or the menu opened as a panel
// that never says it closed opens it (its menu window mapped, then the menu
// asked for) and closed after 3 s (the window unmapped).
// Or the preferences window opened from the panel's menu and closed again (its
// memory measured once it has gone). Or the About window, whose total awake
// time counts each second while a counted session runs.
// Or the preferences window's Statistics pane, chosen from the keyboard as a
// person may (Tab to its toolbar button, Space), while a counted session runs.
// Or nothing on screen, where the panel readied the menu once when the item
// registered and never showed it (as GNOME Shell's extension does), beside a
// window manager's own untyped windows mapped for good; measured once the
// limit for menus never seen has passed.
enum class Shown {
    PanelItem,
    Preferences,
    Menu,
    MenuClosedAfter3s,
    MenuReadiedAtRegistration,
    PreferencesVisited,
    About,
    StatisticsPane
};

// The stored preferences of the session.
std::string storedPreferences(Session session) {
    std::string stored = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                         "<key>Show Welcome Window</key><integer>0</integer>";
    if (session == Session::TriggersWaiting) {
        stored += "<key>Enable Triggers</key><integer>1</integer><key>Trigger Data</key><array>";
        for (const char* criteria :
             {"<key>SSID</key><string>Office</string>",
              "<key>BatteryThreshold</key><string>0</string><key>RequireNoAC</key><string>1</string>",
              "<key>DisplayCount</key><string>5</string><key>DisplaysOperator</key><string>0</string>",
              "<key>USBDevice</key><string>Dock (D1)</string>", "<key>BluetoothDevice</key><string>Headset</string>",
              "<key>Volume</key><string>Backup</string>", "<key>AudioOutput</key><string>Studio Monitors</string>"}) {
            stored += std::string("<dict><key>Name</key><string>Waiting</string><key>Enabled</key><true/>") + criteria +
                      "</dict>";
        }
        return stored + "</array></dict></plist>\n";
    }
    stored += "<key>Start Session At Launch</key><integer>1</integer>";
    if (session != Session::Indefinite) {
        stored += "<key>Default Duration</key><integer>7</integer><key>Show Session Time In Status Bar</key><integer>1</integer>";
    }
    if (session == Session::TimedSecondsShown) {
        stored += "<key>Show Seconds In Bar Time Remaining</key><integer>1</integer>";
    }
    if (session == Session::Counted) {
        stored += "<key>Enable Statistics</key><integer>1</integer>";
    }
    return stored + "</dict></plist>\n";
}

// The display's atom of the name.
xcb_atom_t internAtom(xcb_connection_t* x, const char* name) {
    auto* reply = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return found;
}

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

// The process's top-level windows on the display that are on screen (mapped
// and viewable): what a person sees of it.
class ShownWindows {
public:
    explicit ShownWindows(const std::string& display) : x_(xcb_connect(display.c_str(), nullptr)) {}
    ~ShownWindows() { xcb_disconnect(x_); }
    ShownWindows(const ShownWindows&) = delete;
    ShownWindows& operator=(const ShownWindows&) = delete;

    bool ready() const { return xcb_connection_has_error(x_) == 0; }

    std::vector<xcb_window_t> of(pid_t pid) {
        std::vector<xcb_window_t> shown;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        auto* tree = xcb_query_tree_reply(x_, xcb_query_tree(x_, root), nullptr);
        const int count = tree ? xcb_query_tree_children_length(tree) : 0;
        const xcb_window_t* children = tree ? xcb_query_tree_children(tree) : nullptr;
        for (int i = 0; i < count; ++i) {
            auto* owner = xcb_get_property_reply(x_, xcb_get_property(x_, 0, children[i], wmPid_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            const bool ours = owner && xcb_get_property_value_length(owner) == 4 &&
                              *static_cast<uint32_t*>(xcb_get_property_value(owner)) == static_cast<uint32_t>(pid);
            free(owner);
            auto* attributes = xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, children[i]), nullptr);
            if (ours && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) shown.push_back(children[i]);
            free(attributes);
        }
        free(tree);
        return shown;
    }

    std::pair<int, int> size(xcb_window_t window) {
        auto* geometry = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window), nullptr);
        const std::pair<int, int> found = geometry ? std::pair<int, int>{geometry->width, geometry->height} : std::pair<int, int>{};
        free(geometry);
        return found;
    }

    // Asks the window to close as a window manager's close button does, with
    // the window's delete message.
    void close(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols_;
        message.data.data32[0] = deleteWindow_;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(x_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr));  // sent once answered
    }

private:
    xcb_atom_t atom(const char* name) { return internAtom(x_, name); }

    xcb_connection_t* x_;
    xcb_atom_t wmPid_ = atom("_NET_WM_PID");
    xcb_atom_t protocols_ = atom("WM_PROTOCOLS");
    xcb_atom_t deleteWindow_ = atom("WM_DELETE_WINDOW");
};

// Closes the process's one window on screen as a person does with its close
// button, and waits until none of its windows is left on screen; false when
// there was not exactly one or one stayed.
bool closeItsWindow(const std::string& display, pid_t pid) {
    ShownWindows windows(display);
    if (!windows.ready()) return false;
    const auto shown = windows.of(pid);
    if (shown.size() != 1) return false;
    windows.close(shown.front());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!windows.of(pid).empty()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Chooses the Statistics pane of the process's one window on screen from the
// keyboard: the window's first focus is its toolbar's first button, the
// Statistics button is the eighth. The window takes the new pane's size.
bool chooseStatisticsPane(const std::string& display, pid_t pid) {
    ShownWindows windows(display);
    const auto shown = windows.ready() ? windows.of(pid) : std::vector<xcb_window_t>{};
    if (shown.size() != 1) return false;
    const auto sizeBefore = windows.size(shown.front());
    const std::string window = std::to_string(shown.front());
    std::vector<std::string> keys{"/usr/bin/xdotool", "windowfocus", "--sync", window, "key", "--window", window,
                                  "--delay", "100"};
    for (int button = 1; button < 8; ++button) keys.emplace_back("Right");
    keys.emplace_back("space");
    runToEnd(std::move(keys), {"DISPLAY=" + display});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return windows.size(shown.front()) != sizeBefore;
}

// A home folder of korvane's own with the session's stored preferences.
fs::path preparedHome(Session session) {
    const fs::path home = fs::temp_directory_path() / ("korvane-cost-home-" + std::to_string(getpid()));
    fs::create_directories(home / ".config/Korvane");
    // A runtime folder of its own, so its one-Korvane lock is not the user's.
    fs::create_directory(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    std::ofstream(home / ".config/Korvane/com.qz.Korvane.plist") << storedPreferences(session);
    return home;
}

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
            std::this_thread::sleep_for(
                std::chrono::duration<double>(platform::host::panel::PanelStatusItem::kUnannouncedMenuLimit));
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
            const bool preferences =
                shown == Shown::Preferences || shown == Shown::PreferencesVisited || shown == Shown::StatisticsPane;
            const std::string open = preferences            ? "panel_choose('Preferences…')"
                                     : shown == Shown::About ? "panel_choose('About Korvane')"
                                                             : "panel_event(0, 'opened')";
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
            if (shown == Shown::StatisticsPane && (!display || !chooseStatisticsPane(display->name(), started.pid))) {
                state.SkipWithError("the Statistics pane could not be chosen");
                endStarted(started);
                break;
            }
            if (shown == Shown::PreferencesVisited) {
                reportMemory(state, "_preferences_open", started.pid);
                if (!display || !closeItsWindow(display->name(), started.pid)) {
                    state.SkipWithError("the preferences window could not be closed");
                    endStarted(started);
                    break;
                }
            }
        }
        // The least a menu counting down sends, on the same bus in the same
        // window; the least a GTK window counting each second draws, on the same display.
        Started plainItem;
        if (shown == Shown::Menu && buses) {
            plainItem = spawn({"/usr/bin/python3", std::string(KORV_SOURCE_DIR) + "/bench/plain_status_item.py", "--counting"},
                              {"PATH=/usr/bin:/bin", "DBUS_SESSION_BUS_ADDRESS=" + buses->sessionAddress()});
        } else if ((shown == Shown::StatisticsPane || shown == Shown::About) && display) {
            plainItem = spawn({KORV_COUNTING_WINDOW_PATH},
                              {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "NO_AT_BRIDGE=1", "DISPLAY=" + display->name(),
                               "HOME=" + home.string(), "XDG_RUNTIME_DIR=" + (home / "runtime").string()});
        }
        const bool counting = shown == Shown::Menu || shown == Shown::StatisticsPane || shown == Shown::About;
        if (counting) {
            if (plainItem.pid < 0 || !waitForLog(plainItem.log, "READY")) {
                state.SkipWithError("the plain program to measure beside korvane did not start");
                endStarted(plainItem);
                endStarted(started);
                break;
            }
        }
        measure(state, started, true, wallSeconds, besideWork(beside, started.pid, buses ? &*buses : nullptr, home),
                plainItem.pid, shown == Shown::Menu ? "counting_item" : "counting_window");
        endStarted(plainItem);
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
// The Statistics pane's total and average count each second: the floor is one
// wake-up a second; a plain C GTK window counting in one label runs beside it,
// measured in the same windows (30 s, as six windows of 5 s).
void BM_KorvaneCountedSessionStatisticsPaneOnTheDesktop(benchmark::State& state) {
    runKorvane(state, Setting::Desktop, Session::Counted, Shown::StatisticsPane, kCountingWallSeconds);
}
// The About window's total counts each second, beside the same plain window.
void BM_KorvaneCountedSessionAboutWindowOnTheDesktop(benchmark::State& state) {
    runKorvane(state, Setting::Desktop, Session::Counted, Shown::About, kCountingWallSeconds);
}
void BM_KorvaneSessionWithoutBus(benchmark::State& state) {
    runKorvane(state, Setting::NoBus, Session::Indefinite, Shown::PanelItem, kQuietWallSeconds);
}
void BM_KorvaneTimedSessionShownOnTheDesktop(benchmark::State& state) {
    runKorvane(state, Setting::Desktop, Session::TimedTimeShown);
}
// The menu's countdown changes each second: the floor is one wake-up a second;
// a plain item counting down in one label runs beside it, measured in the same window.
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

// Opens the menu of the only item in the panel's tray, lets it settle, holds it
// open over the quiet wall time and measures the given processes and, beside
// them, one that only wakes once a second (last); empty when the menu did not open.
std::vector<std::optional<Cost>> costsWithMenuOpen(XfceDesktop& desktop, std::vector<pid_t> pids) {
    if (!desktop.openItemMenu()) return {};
    std::this_thread::sleep_for(std::chrono::seconds(2));
    IdleWaker waker;
    pids.push_back(waker.pid());
    auto costs = costsOver(kQuietWallSeconds, pids);
    desktop.closeMenu();
    return costs;
}

// The tray's cost with a plain item's menu held open: one that never changes,
// or (counting) one whose single label counts down each second, the least a
// menu showing a countdown sends; the tray's, the item's own and the floor's,
// or none when they could not be measured. The
// tray lays its open menu out, places it and draws it again for any changed
// label, whatever its width: the counting item's figures are the least a
// countdown in the menu can cost it.
std::vector<std::optional<Cost>> trayCostsWithPlainMenuOpen(XfceDesktop& desktop, bool counting) {
    std::vector<std::string> args{"/usr/bin/python3", std::string(KORV_SOURCE_DIR) + "/bench/plain_status_item.py"};
    if (counting) args.emplace_back("--counting");
    auto item = spawn(std::move(args), {"PATH=/usr/bin:/bin", "DBUS_SESSION_BUS_ADDRESS=" + desktop.sessionAddress()});
    const bool shown = item.pid > 0 && waitForLog(item.log, "READY");
    auto costs = shown ? costsWithMenuOpen(desktop, {desktop.trayPid(), item.pid}) : std::vector<std::optional<Cost>>{};
    endStarted(item);
    return costs;
}

// On a real Xfce panel: korvane's menu held open in its Status Tray during a
// timed session (korvane's and the tray's cost), then, on the same panel, the
// menu of a plain item whose one label counts down each second and that of one
// whose menu never changes (the tray's cost, and the counting item's own), each
// with the floor beside it. Where no Xfce panel is installed it is skipped.
void BM_KorvaneTimedSessionMenuHeldOpenOnXfcePanel(benchmark::State& state) {
    XfceDesktop desktop;
    if (!desktop.missing().empty()) {
        state.SkipWithError(desktop.missing().c_str());
        return;
    }
    DesktopBuses systemBus{"logind"};
    const fs::path home = preparedHome(Session::TimedTimeShown);
    for (auto _ : state) {
        auto korvane = spawn({KORV_PROGRAM_PATH},
                             {"HOME=" + home.string(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                              "XDG_RUNTIME_DIR=" + (home / "runtime").string(), "DISPLAY=" + desktop.displayName(),
                              "DBUS_SYSTEM_BUS_ADDRESS=" + systemBus.systemAddress(),
                              "DBUS_SESSION_BUS_ADDRESS=" + desktop.sessionAddress()});
        if (korvane.pid < 0 || !waitForLog(korvane.log, "Korvane is running")) {
            endStarted(korvane);
            state.SkipWithError("korvane did not finish its launch");
            break;
        }
        const auto withKorvane = costsWithMenuOpen(desktop, {korvane.pid, desktop.trayPid()});
        endStarted(korvane);
        const auto withCounting = trayCostsWithPlainMenuOpen(desktop, true);
        const auto withStatic = trayCostsWithPlainMenuOpen(desktop, false);
        if (withKorvane.size() != 3) {
            state.SkipWithError("korvane's menu could not be opened in the Xfce panel's tray");
            break;
        }
        if (withCounting.size() != 3 || withStatic.size() != 3) {
            state.SkipWithError("the plain item's menu could not be opened in the Xfce panel's tray");
            break;
        }
        if (!withKorvane[0] || !withKorvane[1] || !withKorvane[2] || !withCounting[0] || !withCounting[1] ||
            !withStatic[0]) {
            state.SkipWithError("the processes could not be measured");
            break;
        }
        reportBesideFloor(state, *withKorvane[0], *withKorvane[2]);
        report(state, "tray", *withKorvane[1]);
        report(state, "counting_tray", *withCounting[0]);
        // What the plain item itself pays to send its countdown, beside korvane's.
        report(state, "counting_item", *withCounting[1]);
        report(state, "static_tray", *withStatic[0]);
    }
    fs::remove_all(home);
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
BENCHMARK(BM_KorvaneCountedSessionStatisticsPaneOnTheDesktop)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneCountedSessionAboutWindowOnTheDesktop)->Iterations(1)->Unit(benchmark::kSecond);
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
BENCHMARK(BM_KorvaneTimedSessionMenuHeldOpenOnXfcePanel)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Sleep10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
