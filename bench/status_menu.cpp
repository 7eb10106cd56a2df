// Opening the status menu during a session: the menu rebuilds its session
// section and details, mirrors the quick preferences, then closes again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/AppDelegate.h"
#include "interface/MainInterface.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/SimPlatform.h"
#include "platform/ui/Application.h"

namespace {

struct Launched {
    Launched() {
        platform::sim::SimOptions options;
        options.resourcesFolder = std::filesystem::path(KORV_SOURCE_DIR) / "resources";
        sim = platform::sim::makeSimulatedPlatform(std::move(options));
        AppDelegate::initializeClass(*sim);
        app = std::make_shared<AppDelegate>(*sim);
        buildMainInterface(*app);
        app->applicationDidFinishLaunching();
        app->pAppr_ShowSessDetails->setState(platform::ui::ControlState::On);
        app->pAppr_ShowTimeBar->setState(platform::ui::ControlState::On);
        app->startSessionWithDuration(app.get(), 1'000'000'000);
    }
    ~Launched() {
        app.reset();
        sim.reset();
    }

    std::unique_ptr<platform::sim::SimPlatform> sim;
    std::shared_ptr<AppDelegate> app;
};

void BM_OpenStatusMenuDuringSession(benchmark::State& state) {
    Launched launched;
    auto& tracking = launched.sim->application->menuTracking();
    int64_t opened = 0;
    for (auto _ : state) {
        tracking.open(launched.app->statusMenu);
        tracking.close();
        ++opened;
        if (opened % 256 == 0) {
            // The re-activations the closings asked for, out of the way.
            state.PauseTiming();
            launched.sim->runLoop->advanceBy(0.2);
            state.ResumeTiming();
        }
    }
    state.counters["details_width"] = launched.app->currentSessionMI_View->frame().width;
}
BENCHMARK(BM_OpenStatusMenuDuringSession)->Unit(benchmark::kMicrosecond);

// The details alone, as the open menu refreshes them every second.
void BM_SessionDetailsRefresh(benchmark::State& state) {
    Launched launched;
    for (auto _ : state) {
        launched.app->updateStatusMenu();
    }
}
BENCHMARK(BM_SessionDetailsRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
