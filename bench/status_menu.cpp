// Opening the status menu during a session: the menu rebuilds its session
// section and details, mirrors the quick preferences, then closes again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/AppDelegate.h"
#include "bench/LaunchedController.h"
#include "interface/MainInterface.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/SimPlatform.h"
#include "platform/ui/Application.h"

namespace {

// A long session showing its details and time bar.
struct Launched : LaunchedController {
    Launched() {
        app->pAppr_ShowSessDetails->setState(platform::ui::ControlState::On);
        app->pAppr_ShowTimeBar->setState(platform::ui::ControlState::On);
        app->startSessionWithDuration(app.get(), 1'000'000'000);
    }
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
