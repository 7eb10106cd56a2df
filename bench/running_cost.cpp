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
// headless with triggers on whose criteria only change on events and do not
// hold, no session (60 s); next to the same figures for `sleep 10` and,
// measured beside each, for a process that only wakes once a second; and its
// resident memory once launched.
// A wake-up is a switch of one of the process's threads off the processor
// (voluntary or not), summed over its threads.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/ProcessCost.h"
#include "tests/platform/host/SpawnProcess.h"
#include "tests/platform/host/XvfbDisplay.h"
#include "tests/platform/host/desktop/DesktopBuses.h"

namespace {

namespace fs = std::filesystem;
constexpr double kWallSeconds = 10.0;
// Long enough to tell "once a minute" from "never".
constexpr double kQuietWallSeconds = 60.0;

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

// Measures the running process over the wall time, after a second to settle
// (the loader's and the launch's own work is not counted), then ends it.
void measure(benchmark::State& state, Started started, bool countMemory, double wallSeconds = kWallSeconds) {
    IdleWaker waker;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto before = processorNanoseconds(started.pid);
    const auto wakerBefore = processorNanoseconds(waker.pid());
    const auto switchesBefore = contextSwitches(started.pid);
    const auto wakerSwitchesBefore = contextSwitches(waker.pid());
    const long kilobytes = residentKilobytes(started.pid).value_or(0);
    std::this_thread::sleep_for(std::chrono::duration<double>(wallSeconds));
    const auto after = processorNanoseconds(started.pid);
    const auto wakerAfter = processorNanoseconds(waker.pid());
    const auto switchesAfter = contextSwitches(started.pid);
    const auto wakerSwitchesAfter = contextSwitches(waker.pid());
    kill(started.pid, SIGTERM);
    waitpid(started.pid, nullptr, 0);
    if (started.log >= 0) ::close(started.log);
    if (!before || !after || !wakerBefore || !wakerAfter || !switchesBefore || !switchesAfter ||
        !wakerSwitchesBefore || !wakerSwitchesAfter) {
        state.SkipWithError("the process could not be measured");
        return;
    }
    state.counters["cpu_us_per_wall_s"] = static_cast<double>(*after - *before) / 1000.0 / wallSeconds;
    // The least any program pays here for waking once a second, at the same time.
    state.counters["idle_wake_us_per_s"] = static_cast<double>(*wakerAfter - *wakerBefore) / 1000.0 / wallSeconds;
    state.counters["wakeups_per_s"] = static_cast<double>(*switchesAfter - *switchesBefore) / wallSeconds;
    state.counters["idle_wakeups_per_s"] = static_cast<double>(*wakerSwitchesAfter - *wakerSwitchesBefore) / wallSeconds;
    if (countMemory) state.counters["resident_MB"] = static_cast<double>(kilobytes) / 1024.0;
}

enum class Setting { Buses, Desktop, NoBus };

// The stored preferences beside the session at launch: none (an indefinite
// session, the panel item showing only its icon), or a one-hour countdown
// (the seventh default duration) whose time the title shows in minutes, or
// in seconds; or no session, with triggers on whose criteria wait for events
// (the Wi-Fi network, the power source, the displays, a USB and a Bluetooth
// device, a mounted volume, the audio output) and none of which holds.
enum class Session { Indefinite, TimedTimeShown, TimedSecondsShown, TriggersWaiting };

// What is on screen while measuring: only the panel item, or also the
// preferences window, opened from the panel's menu as a person would, or the
// menu itself, opened in the panel and held open, or the menu opened as a panel
// that never says it closed opens it (its menu window mapped, then the menu
// asked for) and closed after 3 s (the window unmapped).
enum class Shown { PanelItem, Preferences, Menu, MenuClosedAfter3s };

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
    return stored + "</dict></plist>\n";
}

// A panel's menu window on the display: override-redirect and typed as a menu.
class PanelMenuWindow {
public:
    explicit PanelMenuWindow(const std::string& display) : x_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(x_) != 0) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        window_ = xcb_generate_id(x_);
        const uint32_t overrideRedirect = 1;
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, window_, screen->root, 10, 10, 120, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT,
                          &overrideRedirect);
        const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE");
        const xcb_atom_t menu = atom("_NET_WM_WINDOW_TYPE_POPUP_MENU");
        xcb_change_property(x_, XCB_PROP_MODE_REPLACE, window_, type, XCB_ATOM_ATOM, 32, 1, &menu);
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
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
        return found;
    }

    xcb_connection_t* x_;
    xcb_window_t window_ = 0;
};

void runKorvane(benchmark::State& state, Setting setting, Session session = Session::Indefinite,
                Shown shown = Shown::PanelItem, double wallSeconds = kWallSeconds) {
    const fs::path home = fs::temp_directory_path() / ("korvane-cost-home-" + std::to_string(getpid()));
    fs::create_directories(home / ".config/Korvane");
    // A runtime folder of its own, so its one-Korvane lock is not the user's.
    fs::create_directory(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    std::ofstream(home / ".config/Korvane/com.qz.Korvane.plist") << storedPreferences(session);
    std::optional<DesktopBuses> buses;
    if (setting == Setting::Buses) buses.emplace(std::initializer_list<const char*>{"logind"});
    if (setting == Setting::Desktop) buses.emplace(std::initializer_list<const char*>{"logind", "sni-watcher"});
    std::optional<XvfbDisplay> display;
    if (setting == Setting::Desktop) display.emplace();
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
        auto started = spawn({KORV_PROGRAM_PATH}, environment);
        if (started.pid < 0 || !waitForLog(started.log, "Korvane is running")) {
            state.SkipWithError("korvane did not finish its launch");
            break;
        }
        if (shown == Shown::MenuClosedAfter3s) {
            PanelMenuWindow menuWindow(display ? display->name() : std::string());
            if (!menuWindow.ready() || !buses) {
                state.SkipWithError("the panel's menu window could not be made");
                kill(started.pid, SIGTERM);
                waitpid(started.pid, nullptr, 0);
                break;
            }
            menuWindow.map(true);
            buses->run("panel_object('/MenuBar').AboutToShow(0, dbus_interface=DBUSMENU)");
            std::this_thread::sleep_for(std::chrono::seconds(3));
            menuWindow.map(false);
        } else if (shown != Shown::PanelItem) {
            const std::string open =
                shown == Shown::Preferences ? "panel_choose('Preferences…')" : "panel_event(0, 'opened')";
            const std::string opened = shown == Shown::Preferences ? "OK True" : "OK None";
            if (!buses || buses->run(open) != opened) {
                state.SkipWithError("what is measured could not be opened from the panel's menu");
                kill(started.pid, SIGTERM);
                waitpid(started.pid, nullptr, 0);
                break;
            }
            // What opened is drawn and settles before the time is measured.
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
        measure(state, started, true, wallSeconds);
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
void BM_KorvaneSessionWithoutBus(benchmark::State& state) {
    runKorvane(state, Setting::NoBus, Session::Indefinite, Shown::PanelItem, kQuietWallSeconds);
}
void BM_KorvaneTimedSessionShownOnTheDesktop(benchmark::State& state) {
    runKorvane(state, Setting::Desktop, Session::TimedTimeShown);
}
// The menu's countdown changes each second: the floor is one wake-up a second.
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
BENCHMARK(BM_KorvaneSessionWithoutBus)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneTimedSessionShownOnTheDesktop)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneTimedSessionMenuHeldOpenOnTheDesktop)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneTimedSessionSecondsTitleHeadless)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneTimedSessionMenuClosedAfter3sOnTheDesktop)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_KorvaneTriggersWaitingForEventsHeadless)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Sleep10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
