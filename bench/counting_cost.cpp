// What korvane's views that change each second cost, measured as a person's
// system monitor sees them: on a whole Xfce desktop (its window manager,
// settings daemon and panel, and the accessibility bus GNOME and KDE start for
// every session, so that each GTK program's accessibility bridge runs), each
// process's processor time over windows of a minute, every thread counted, read
// from outside the process, beside a plain program doing the least that shows
// the same change, started on the same desktop and measured over the same
// windows. The median of the windows' ratios is printed, with each window's.
// The counting windows start korvane and the plain window afresh for each
// window, so that the median is one of process pairs.
//
// - The Statistics pane, chosen from the keyboard in the preferences window
//   opened from the panel's menu, during a counted session; and the About
//   window: each beside a plain C GTK window counting in one label
//   (bench/plain_counting_window.c) on the same desktop; the pane, whose total
//   and average both change each second, also beside the plain window counting
//   in two labels.
// - Korvane's menu held open in the panel during a timed session (whose time
//   only the menu shows: the time drawn into the panel's icon each minute is
//   bench_running_cost's), beside a
//   plain item's (bench/plain_status_item.py, one label counting down) held
//   open in the same way in a second desktop's panel at the same time: the two
//   programs, and the two panels' trays, which lay out and draw the menus; and
//   a third desktop's tray holding open a plain item's copy of Korvane's menu
//   (bench/menu_layout.py), one label counting down.
//
// KORV_COST_WINDOWS (default 6) and KORV_COST_WINDOW_SECONDS (default 60) set
// the windows; KORV_COST_LOAD=N runs N processes that keep a processor busy
// beside them (a heavily loaded machine); KORV_COST_PROGRAM measures another
// build of korvane (an earlier one, beside the same plain programs). One case alone:
// --benchmark_filter=StatisticsPane (or AboutWindow, OpenMenu); several may run
// side by side as programs of their own.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/MeasuredPrograms.h"
#include "bench/PreparedHome.h"
#include "bench/ShownWindows.h"
#include "bench/XfceDesktop.h"
#include "tests/platform/host/desktop/DesktopBuses.h"

namespace {

namespace fs = std::filesystem;

// The launch's own work and the first frames of what opened are over by then.
constexpr int kSettleSeconds = 3;

int fromEnvironment(const char* name, int otherwise) {
    const char* value = getenv(name);
    const int number = value != nullptr ? atoi(value) : 0;
    return number > 0 ? number : otherwise;
}

// Processes that each keep one processor busy while they live.
class BusyLoad {
public:
    explicit BusyLoad(int processes) {
        for (int index = 0; index < processes; ++index) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;) spin = spin + 1;
            }
            if (pid > 0) pids_.push_back(pid);
        }
    }
    ~BusyLoad() {
        for (const pid_t pid : pids_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;

private:
    std::vector<pid_t> pids_;
};

double loadAverage() {
    double minute = 0;
    std::ifstream("/proc/loadavg") >> minute;
    return minute;
}

// A process of korvane's side measured against the plain one doing the same.
struct Compared {
    std::string name;
    pid_t pid;
    std::string plainName;
    pid_t plainPid;
};

// The processes one window measures, and how they end once it is over.
struct Round {
    std::vector<Compared> compared;
    std::function<void()> end;
};
// Starts the processes of one window; nullopt, with why, when they did not start.
using StartRound = std::function<std::optional<Round>(std::string& failure)>;

// Measures over the windows, each window's processes started by start: each
// side's mean cost, and the median, least and most of the windows' ratios.
// Each window is printed as it ends. Where start gives fresh processes each
// time, the median is one of processes, not of one pair's windows: one
// process's cost varies by more than a tenth with where it lands.
void measureSideBySide(benchmark::State& state, const StartRound& start) {
    const int windows = fromEnvironment("KORV_COST_WINDOWS", 6);
    const double seconds = fromEnvironment("KORV_COST_WINDOW_SECONDS", 60);
    BusyLoad load(fromEnvironment("KORV_COST_LOAD", 0));
    std::vector<std::string> names;
    std::map<std::string, Cost> sums;
    std::vector<std::vector<double>> ratios;
    double loads = 0;
    for (int window = 0; window < windows; ++window) {
        std::string failure;
        const std::optional<Round> round = start(failure);
        if (!round) {
            state.SkipWithError(failure.c_str());
            return;
        }
        const std::vector<Compared>& compared = round->compared;
        std::vector<pid_t> pids;
        std::vector<std::string> who;
        for (const Compared& pair : compared) {
            for (const auto& [name, pid] : {std::pair{pair.name, pair.pid}, std::pair{pair.plainName, pair.plainPid}}) {
                if (std::find(who.begin(), who.end(), name) == who.end()) {
                    who.push_back(name);
                    pids.push_back(pid);
                }
            }
        }
        const auto costs = costsOver(seconds, pids);
        round->end();
        const double load = loadAverage();
        loads += load / windows;
        std::map<std::string, Cost> measured;
        for (size_t index = 0; index < pids.size(); ++index) {
            if (!costs[index] || costs[index]->processorMicroseconds <= 0) {
                state.SkipWithError("the processes could not be measured");
                return;
            }
            measured[who[index]] = *costs[index];
            sums[who[index]].processorMicroseconds += costs[index]->processorMicroseconds / windows;
            sums[who[index]].wakeups += costs[index]->wakeups / windows;
        }
        ratios.resize(compared.size());
        names.clear();
        std::string line = "window " + std::to_string(window + 1) + "/" + std::to_string(windows) + " (load " +
                           std::to_string(load).substr(0, 5) + "):";
        for (size_t index = 0; index < compared.size(); ++index) {
            const Compared& pair = compared[index];
            const double ours = measured[pair.name].processorMicroseconds;
            const double plain = measured[pair.plainName].processorMicroseconds;
            ratios[index].push_back(ours / plain);
            names.push_back(pair.name + "_per_" + pair.plainName);
            char figures[200];
            snprintf(figures, sizeof figures, " %s %.0f / %s %.0f us/s = %.2fx;", pair.name.c_str(), ours,
                     pair.plainName.c_str(), plain, ratios[index].back());
            line += figures;
        }
        fprintf(stderr, "%s\n", line.c_str());
    }
    state.counters["load_average"] = loads;
    for (const auto& [who, cost] : sums) {
        state.counters[who + "_cpu_us_per_s"] = cost.processorMicroseconds;
        state.counters[who + "_wakeups_per_s"] = cost.wakeups;
    }
    for (size_t index = 0; index < names.size(); ++index) {
        state.counters[names[index] + "_median"] = median(ratios[index]);
        state.counters[names[index] + "_least"] = *std::min_element(ratios[index].begin(), ratios[index].end());
        state.counters[names[index] + "_most"] = *std::max_element(ratios[index].begin(), ratios[index].end());
        fprintf(stderr, "%s: median %.2fx (%.2f-%.2f) over %d windows, load %.1f\n", names[index].c_str(),
                median(ratios[index]), *std::min_element(ratios[index].begin(), ratios[index].end()),
                *std::max_element(ratios[index].begin(), ratios[index].end()), windows, loads);
    }
}

// The desktop's environment with korvane's own home and runtime folders
// and the private system bus.
std::vector<std::string> korvaneEnvironment(const XfceDesktop& desktop, const fs::path& home, const DesktopBuses& system) {
    std::vector<std::string> environment;
    for (const std::string& entry : desktop.environment()) {
        if (entry.starts_with("HOME=") || entry.starts_with("XDG_CONFIG_HOME=") || entry.starts_with("XDG_RUNTIME_DIR=")) {
            continue;
        }
        environment.push_back(entry);
    }
    environment.push_back("HOME=" + home.string());
    environment.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
    environment.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + system.systemAddress());
    return environment;
}

// Korvane with the session's preferences on the desktop, once its launch is
// over; a pid of -1 when it did not finish it.
Started launchKorvane(const XfceDesktop& desktop, const fs::path& home, const DesktopBuses& system) {
    const char* program = getenv("KORV_COST_PROGRAM");
    Started korvane = spawn({program != nullptr && *program != '\0' ? program : KORV_PROGRAM_PATH},
                            korvaneEnvironment(desktop, home, system));
    if (korvane.pid < 0 || !waitForLog(korvane.log, "Korvane is running")) {
        endStarted(korvane);
        return {};
    }
    std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
    return korvane;
}

bool chooseFromMenu(const XfceDesktop& desktop, const std::string& label) {
    return runToEnd({"/usr/bin/python3", std::string(KORV_SOURCE_DIR) + "/bench/panel_choose.py", label},
                    desktop.environment());
}

// A counted session with a window of korvane's that counts each second,
// opened from the panel's menu, beside the plain counting window; each window
// of the measure starts both afresh. The Statistics pane changes two labels each
// second (the total and the average), so it is also measured beside the plain
// window counting in two.
void countingWindowBesidePlain(benchmark::State& state, const std::string& entry, bool statisticsPane) {
    XfceDesktop desktop;
    if (!desktop.missing().empty()) {
        state.SkipWithError(desktop.missing().c_str());
        return;
    }
    DesktopBuses system{"logind"};
    const fs::path home = preparedHome(Session::Counted);
    const auto start = [&](std::string& failure) -> std::optional<Round> {
        Started korvane = launchKorvane(desktop, home, system);
        if (korvane.pid < 0) {
            failure = "korvane did not finish its launch";
            return std::nullopt;
        }
        if (!chooseFromMenu(desktop, entry)) {
            failure = "the menu's " + entry + " could not be chosen";
            endStarted(korvane);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        if (statisticsPane && !chooseStatisticsPane(desktop.displayName(), korvane.pid)) {
            failure = "the Statistics pane could not be chosen";
            endStarted(korvane);
            return std::nullopt;
        }
        std::vector<Started> plains{spawn({KORV_COUNTING_WINDOW_PATH}, desktop.environment())};
        if (statisticsPane) plains.push_back(spawn({KORV_COUNTING_WINDOW_PATH, "--two-labels"}, desktop.environment()));
        const auto ended = [plains, korvane] {
            for (const Started& plain : plains) endStarted(plain);
            endStarted(korvane);
        };
        for (const Started& plain : plains) {
            if (plain.pid < 0 || !waitForLog(plain.log, "READY")) {
                failure = "the plain counting window did not start";
                ended();
                return std::nullopt;
            }
        }
        std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
        Round round{{{"korvane", korvane.pid, "plain_window", plains[0].pid}}, ended};
        if (statisticsPane) round.compared.push_back({"korvane", korvane.pid, "plain_two_labels", plains[1].pid});
        return round;
    };
    for (auto _ : state) measureSideBySide(state, start);
    fs::remove_all(home);
}

void BM_StatisticsPaneCountingBesidePlainWindow(benchmark::State& state) {
    countingWindowBesidePlain(state, "Preferences…", true);
}

void BM_AboutWindowCountingBesidePlainWindow(benchmark::State& state) {
    countingWindowBesidePlain(state, "About Korvane", false);
}

// Korvane's menu held open in one desktop's panel during a timed session, a
// plain counting item's in another's at the same time: the programs, and the
// trays that draw the menus. A panel lays out its whole open menu again for
// any changed label, so a third desktop's panel holds open a plain item's
// copy of Korvane's menu, one label counting down: what that menu costs the
// panel when nothing but one label changes.
void BM_OpenMenuCountingBesidePlainItem(benchmark::State& state) {
    XfceDesktop ours;
    XfceDesktop plains;
    XfceDesktop copies;
    for (const XfceDesktop* desktop : {&ours, &plains, &copies}) {
        if (!desktop->missing().empty()) {
            state.SkipWithError(desktop->missing().c_str());
            return;
        }
    }
    DesktopBuses system{"logind"};
    const fs::path home = preparedHome(Session::Timed);
    const std::string item = std::string(KORV_SOURCE_DIR) + "/bench/plain_status_item.py";
    for (auto _ : state) {
        Started korvane = launchKorvane(ours, home, system);
        const std::string layout = (home / "menu.json").string();
        const bool copied =
            korvane.pid > 0 &&
            runToEnd({"/usr/bin/python3", std::string(KORV_SOURCE_DIR) + "/bench/menu_layout.py", layout}, ours.environment());
        Started plain = spawn({"/usr/bin/python3", item, "--counting"}, plains.environment());
        Started copy = spawn({"/usr/bin/python3", item, "--counting", "--mirror", layout}, copies.environment());
        const auto ended = [&] {
            for (const Started* started : {&copy, &plain, &korvane}) endStarted(*started);
        };
        if (!copied || plain.pid < 0 || copy.pid < 0 || !waitForLog(plain.log, "READY") || !waitForLog(copy.log, "READY")) {
            state.SkipWithError("korvane or the plain items did not start");
            ended();
            break;
        }
        if (!ours.openItemMenu() || !plains.openItemMenu() || !copies.openItemMenu()) {
            state.SkipWithError("a menu could not be opened in its panel's tray");
            ended();
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
        // The trays live as long as their desktops: one set of processes measured over every window.
        const Round round{{{"korvane", korvane.pid, "plain_item", plain.pid},
                           {"tray", ours.trayPid(), "plain_tray", plains.trayPid()},
                           {"tray", ours.trayPid(), "same_menu_tray", copies.trayPid()}},
                          [] {}};
        measureSideBySide(state, [&](std::string&) { return std::optional<Round>(round); });
        for (XfceDesktop* desktop : {&ours, &plains, &copies}) desktop->closeMenu();
        ended();
    }
    fs::remove_all(home);
}

BENCHMARK(BM_StatisticsPaneCountingBesidePlainWindow)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_AboutWindowCountingBesidePlainWindow)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_OpenMenuCountingBesidePlainItem)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
