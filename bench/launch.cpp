// The program's whole launch on the simulated host (class set-up, controller,
// main interface and the launch sequence, with a store holding triggers and
// drives), and the resident memory of the real korvane program once it has
// launched on this machine with a fresh home folder.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "interface/MainInterface.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/SimMachineModel.h"
#include "platform/sim/SimPlatform.h"
#include "platform/sim/SimPowerSources.h"
#include "platform/sim/SimSystemServices.h"

extern char** environ;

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

        AppDelegate::initializeClass(*sim);
        auto app = std::make_shared<AppDelegate>(*sim);
        buildMainInterface(*app);
        app->applicationDidFinishLaunching();
        benchmark::DoNotOptimize(app->statusIconsDict.size());

        state.PauseTiming();
        app.reset();
        sim.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholeLaunchOnSimulatedHost)->Unit(benchmark::kMillisecond);

// VmRSS of the process in kilobytes; nullopt once it is gone.
std::optional<long> residentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return std::nullopt;
}

// Starts korvane with its own home folder and its log on a pipe; reads the
// log until the launch has finished.
void BM_RunningKorvaneResidentMemory(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / ("korvane-bench-home-" + std::to_string(getpid()));
    fs::create_directories(home);
    std::vector<std::string> environment{"HOME=" + home.string(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    long kilobytes = 0;
    for (auto _ : state) {
        int logPipe[2];
        if (pipe(logPipe) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, logPipe[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, logPipe[0]);
        std::string program = KORV_PROGRAM_PATH;
        char* argv[] = {program.data(), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(logPipe[1]);
        if (spawned != 0) {
            close(logPipe[0]);
            state.SkipWithError("korvane could not be started");
            break;
        }

        std::string log;
        char buffer[4096];
        while (log.find("Korvane is running") == std::string::npos) {
            const ssize_t got = read(logPipe[0], buffer, sizeof buffer);
            if (got <= 0) break;
            log.append(buffer, static_cast<size_t>(got));
        }
        kilobytes = residentKilobytes(pid).value_or(0);
        kill(pid, SIGTERM);
        while (read(logPipe[0], buffer, sizeof buffer) > 0) {
        }
        close(logPipe[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (kilobytes == 0) {
            state.SkipWithError("korvane did not finish its launch");
            break;
        }
    }
    fs::remove_all(home);
    state.counters["resident_MB"] = static_cast<double>(kilobytes) / 1024.0;
}
BENCHMARK(BM_RunningKorvaneResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
