// Opening the status menu during a session: the menu rebuilds its session
// section and details, mirrors the quick preferences, then closes again. And
// each second of the open menu, what the panel is told of it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/SessionControl.h"
#include "interface/status/StatusMenu.h"
#include "bench/LaunchedController.h"
#include "app/MainInterface.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/panel/MenuLayout.h"
#include "platform/sim/SimPlatform.h"
#include "platform/ui/Application.h"

namespace {

// A long session showing its details and time bar.
struct Launched : LaunchedController {
    Launched() {
        parts().status().showDetails.set(true);
        parts().status().showTime.set(true);
        parts().sessions().startSessionWithDuration(&parts(), 1'000'000'000);
    }
};

void BM_OpenStatusMenuDuringSession(benchmark::State& state) {
    Launched launched;
    auto& tracking = launched.sim->application->menuTracking();
    int64_t opened = 0;
    for (auto _ : state) {
        tracking.open(launched.parts().status().statusMenu);
        tracking.close();
        ++opened;
        if (opened % 256 == 0) {
            // The re-activations the closings asked for, out of the way.
            state.PauseTiming();
            launched.sim->runLoop->advanceBy(0.2);
            state.ResumeTiming();
        }
    }
    state.counters["details_width"] = launched.parts().status().currentSessionMI_View->frame().width;
}
BENCHMARK(BM_OpenStatusMenuDuringSession)->Unit(benchmark::kMicrosecond);

// The details alone, as the open menu refreshes them every second.
void BM_SessionDetailsRefresh(benchmark::State& state) {
    Launched launched;
    for (auto _ : state) {
        launched.parts().status().updateStatusMenu();
    }
}
BENCHMARK(BM_SessionDetailsRefresh)->Unit(benchmark::kMicrosecond);

// A second of the open menu in the panel: the countdown's tick changed the
// details text (not timed), then what changed is found for the panel, looking
// at the entries that announced a change (looked_at_entries, of menu_entries).
void BM_OpenMenuChangesForThePanel(benchmark::State& state) {
    Launched launched;
    auto& tracking = launched.sim->application->menuTracking();
    tracking.open(launched.parts().status().statusMenu);
    platform::host::panel::MenuIds ids;
    platform::host::panel::MenuLayout layout = ids.layoutOf(*launched.parts().status().statusMenu);
    size_t changed = 0;
    size_t lookedAt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        launched.sim->runLoop->advanceBy(1.0);
        state.ResumeTiming();
        const auto change = ids.changesSince(*launched.parts().status().statusMenu, layout);
        if (!change) {
            layout = ids.layoutOf(*launched.parts().status().statusMenu);
        } else {
            changed += change->properties.size();
            lookedAt += ids.entriesLookedAt();
        }
    }
    tracking.close();
    state.counters["changed_entries"] = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
    state.counters["looked_at_entries"] =
        benchmark::Counter(static_cast<double>(lookedAt), benchmark::Counter::kAvgIterations);
    state.counters["menu_entries"] = static_cast<double>(layout.entries.size() - 1);
}
BENCHMARK(BM_OpenMenuChangesForThePanel)->Unit(benchmark::kMicrosecond);

}  // namespace
