// The program's whole launch on the simulated host (class set-up, controller,
// main interface and the launch sequence, with a store holding triggers and
// drives), and the real korvane program launched on this machine with a
// fresh home folder: how long until it says it runs, and its resident memory
// then; and how long on a session bus where a desktop's screen saver is
// installed but that desktop does not run, beside the same bus without it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ControllerParts.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Value.h"
#include "bench/ProcessCost.h"
#include "app/Launch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/SimMachineModel.h"
#include "platform/sim/SimPlatform.h"
#include "platform/sim/SimPowerSources.h"
#include "platform/sim/SimSystemServices.h"
#include "tests/platform/host/SpawnProcess.h"
#include "tests/platform/host/desktop/PrivateBusDaemon.h"

namespace {

using platform::Value;

std::unique_ptr<platform::sim::SimPlatform> storedHost() {
    platform::sim::SimOptions options;
    options.resourcesFolder = KORV_SOURCE_DIR "/resources";
    auto sim = platform::sim::makeSimulatedPlatform(options);
    sim->system().machineModel->setChassis(platform::system::Chassis::Portable);
    sim->system().powerSources->setBattery(80, true);
    Value::Array triggers;
    Value::Array drives;
    for (int i = 0; i < 20; ++i) {
        triggers.push_back(Value::dictionary({{"Name", "Trigger " + std::to_string(i)},
                                              {"Enabled", true},
                                              {"DNS", "1.1.1.1,8.8.8.8"},
                                              {"SSID", Value::array({"Office"})}}));
        drives.push_back(Value::dictionary({{"Name", "Drive " + std::to_string(i)}, {"KeepAliveAlways", true}}));
    }
    sim->defaults->setObject("Trigger Data", Value(std::move(triggers)));
    sim->defaults->setObject("Rizor Avude Data", Value(std::move(drives)));
    sim->defaults->setObject("Start Session At Launch", 1);
    return sim;
}

void BM_WholeLaunchOnSimulatedHost(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto sim = storedHost();
        state.ResumeTiming();

        auto app = launchApplication(*sim);
        benchmark::DoNotOptimize(controllerParts(*app).status().statusIconsDict.size());

        state.PauseTiming();
        app.reset();
        sim.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholeLaunchOnSimulatedHost)->Unit(benchmark::kMillisecond);

// The real korvane program with a home folder of its own (and, when given,
// a stored preferences file), its log on a pipe; running once the launch has
// finished, ended with SIGTERM.
class RunningKorvane {
public:
    // prepareHome may fill the home folder before the start; environment is
    // added to the program's own.
    explicit RunningKorvane(const std::string& storedPreferences = {},
                            const std::function<void(const std::filesystem::path&)>& prepareHome = {},
                            std::vector<std::string> environment = {}) {
        home_ = std::filesystem::temp_directory_path() /
                ("korvane-bench-home-" + std::to_string(getpid()) + "-" + std::to_string(++launches_));
        const auto preferences = home_ / ".config" / "Korvane";
        std::filesystem::create_directories(preferences);
        if (!storedPreferences.empty()) {
            std::ofstream(preferences / "com.qz.Korvane.plist") << storedPreferences;
        }
        // A runtime folder of its own, so its one-Korvane lock is not the user's.
        const auto runtime = home_ / "runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        if (prepareHome) prepareHome(home_);
        int logPipe[2];
        if (pipe2(logPipe, O_CLOEXEC) != 0) {
            return;
        }
        environment.insert(environment.end(), {"HOME=" + home_.string(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                                               "XDG_RUNTIME_DIR=" + runtime.string()});
        const auto started = std::chrono::steady_clock::now();
        pid_ = spawnProcess({KORV_PROGRAM_PATH},
                            {.environment = std::move(environment), .descriptors = {{logPipe[1], STDERR_FILENO}}});
        close(logPipe[1]);
        logFd_ = logPipe[0];
        if (pid_ < 0) {
            pid_ = 0;
            return;
        }
        std::string log;
        char buffer[4096];
        while (log.find("Korvane is running") == std::string::npos) {
            const ssize_t got = read(logFd_, buffer, sizeof buffer);
            if (got <= 0) return;
            log.append(buffer, static_cast<size_t>(got));
        }
        running_ = true;
        launchSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    ~RunningKorvane() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            char buffer[4096];
            while (read(logFd_, buffer, sizeof buffer) > 0) {
            }
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (logFd_ >= 0) {
            close(logFd_);
        }
        std::filesystem::remove_all(home_);
    }

    RunningKorvane(const RunningKorvane&) = delete;
    RunningKorvane& operator=(const RunningKorvane&) = delete;

    bool isRunning() const { return running_; }
    pid_t pid() const { return pid_; }
    // From the start until it said it runs.
    double launchSeconds() const { return launchSeconds_; }

private:
    static inline int launches_ = 0;
    std::filesystem::path home_;
    pid_t pid_ = 0;
    int logFd_ = -1;
    bool running_ = false;
    double launchSeconds_ = 0;
};

void BM_RunningKorvaneResidentMemory(benchmark::State& state) {
    long kilobytes = 0;
    for (auto _ : state) {
        RunningKorvane korvane;
        kilobytes = korvane.isRunning() ? residentKilobytes(korvane.pid()).value_or(0) : 0;
        state.counters["launch_s"] = korvane.launchSeconds();
        if (kilobytes == 0) {
            state.SkipWithError("korvane did not finish its launch");
            break;
        }
    }
    state.counters["resident_MB"] = static_cast<double>(kilobytes) / 1024.0;
}
BENCHMARK(BM_RunningKorvaneResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The user's applications folder crowded with 10,000 entries and eight
// links to itself: how long until the program says it runs (the entries are
// read only when a picker first needs them).
void BM_RunningKorvaneLaunchBesideACrowdedApplicationsFolder(benchmark::State& state) {
    const auto crowd = [](const std::filesystem::path& home) {
        const auto applications = home / ".local/share/applications";
        std::filesystem::create_directories(applications);
        for (int i = 0; i < 10000; ++i) {
            std::ofstream(applications / ("app" + std::to_string(i) + ".desktop"))
                << "[Desktop Entry]\nType=Application\nName=App " << i << "\nExec=app" << i << "\n";
        }
        for (int i = 0; i < 8; ++i) {
            std::filesystem::create_directory_symlink(".", applications / ("loop" + std::to_string(i)));
        }
    };
    for (auto _ : state) {
        RunningKorvane korvane({}, crowd);
        if (!korvane.isRunning()) {
            state.SkipWithError("korvane did not finish its launch");
            break;
        }
        state.counters["launch_s"] = korvane.launchSeconds();
    }
}
BENCHMARK(BM_RunningKorvaneLaunchBesideACrowdedApplicationsFolder)->Iterations(1)->Unit(benchmark::kMillisecond);

// On a session bus of its own: once with nothing installed, once with a
// desktop's screen saver installed that does not run (its service file's
// program never answers). The launch takes as long either way.
void BM_RunningKorvaneLaunchWithAScreenSaverInstalledButNotRunning(benchmark::State& state) {
    for (auto _ : state) {
        double seconds[2] = {0.0, 0.0};
        for (const bool installed : {false, true}) {
            PrivateBusDaemon session(installed ? std::vector<PrivateBusDaemon::Service>{{"org.gnome.ScreenSaver", "exec sleep 5"}}
                                               : std::vector<PrivateBusDaemon::Service>{});
            if (!session.ready()) {
                state.SkipWithError("the private session bus did not start");
                return;
            }
            RunningKorvane korvane({}, {},
                                   {"DBUS_SESSION_BUS_ADDRESS=" + session.address(),
                                    "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/korvane-bench-bus"});
            if (!korvane.isRunning()) {
                state.SkipWithError("korvane did not finish its launch");
                return;
            }
            seconds[installed ? 1 : 0] = korvane.launchSeconds();
        }
        state.counters["launch_s_without_screen_saver"] = seconds[0];
        state.counters["launch_s_screen_saver_installed"] = seconds[1];
    }
}
BENCHMARK(BM_RunningKorvaneLaunchWithAScreenSaverInstalledButNotRunning)->Iterations(1)->Unit(benchmark::kMillisecond);

// A session started at launch counts down eight hours with the time left in
// the menu bar (seconds shown) and the statistics counting: the processor time
// the whole program takes for each second of it, once the launch has settled.
constexpr const char* kCountdownPreferences = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>Start Session At Launch</key><integer>1</integer>
	<key>Default Duration</key><integer>7</integer>
	<key>Show Session Time In Status Bar</key><integer>1</integer>
	<key>Show Seconds In Bar Time Remaining</key><integer>1</integer>
	<key>Enable Statistics</key><integer>1</integer>
	<key>Show Welcome Window</key><integer>0</integer>
</dict>
</plist>
)";

void BM_RunningSessionProcessorTimePerSecond(benchmark::State& state) {
    constexpr int kSettleSeconds = 2;
    constexpr int kMeasuredSeconds = 10;
    double programPerSecond = 0.0;
    double wakePerSecond = 0.0;
    for (auto _ : state) {
        RunningKorvane korvane(kCountdownPreferences);
        if (!korvane.isRunning()) {
            state.SkipWithError("korvane did not finish its launch");
            break;
        }
        IdleWaker waker;
        std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
        const auto programBefore = processorNanoseconds(korvane.pid());
        const auto wakerBefore = processorNanoseconds(waker.pid());
        std::this_thread::sleep_for(std::chrono::seconds(kMeasuredSeconds));
        const auto programAfter = processorNanoseconds(korvane.pid());
        const auto wakerAfter = processorNanoseconds(waker.pid());
        if (!programBefore || !programAfter || !wakerBefore || !wakerAfter) {
            state.SkipWithError("the processor time could not be read");
            break;
        }
        programPerSecond = static_cast<double>(*programAfter - *programBefore) / 1000.0 / kMeasuredSeconds;
        wakePerSecond = static_cast<double>(*wakerAfter - *wakerBefore) / 1000.0 / kMeasuredSeconds;
    }
    // The program's whole processor time for each second of the session; the
    // same for a process that only wakes once a second (the machine's price of
    // a wake-up); and the difference, what the tick itself costs.
    state.counters["cpu_us_per_s"] = programPerSecond;
    state.counters["idle_wake_us_per_s"] = wakePerSecond;
    state.counters["tick_us_per_s"] = programPerSecond - wakePerSecond;
}
BENCHMARK(BM_RunningSessionProcessorTimePerSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
