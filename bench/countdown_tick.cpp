// A countdown whose title shows seconds ticks once a second for as long as the
// session runs, rewriting the status title each time; a tick should cost next
// to nothing.
#include <benchmark/benchmark.h>

#include "bench/LaunchedController.h"
#include "platform/foundation/RunLoop.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "interface/status/StatusMenu.h"

namespace {

// A launched controller with the time title shown and a countdown that
// outlasts any run.
struct Launched : LaunchedController {
    Launched() {
        parts().status().showTime.set(true);
        parts().status().showSeconds.set(true);
        parts().sessions().startSessionWithDuration(&parts(), 1'000'000'000);
    }
};

// The tick itself: the remaining time is read from the clock, the title is
// rewritten and the next tick planned.
void BM_CountdownTick(benchmark::State& state) {
    Launched launched;
    ControllerParts& app = launched.parts();
    for (auto _ : state) {
        app.sessions().checkSessionTime();
        benchmark::DoNotOptimize(app.status().statusItem->button()->title());
    }
    state.counters["remaining"] = static_cast<double>(app.korvSession->timeRemaining());
}
BENCHMARK(BM_CountdownTick);

// One second of a running session through the run loop: the countdown fires
// (the statistics are counted by the clock, and no feature needs the idle
// sample).
void BM_OneSecondOfSession(benchmark::State& state) {
    Launched launched;
    for (auto _ : state) {
        launched.sim->runLoop->advanceBy(1.0);
    }
}
BENCHMARK(BM_OneSecondOfSession);

}  // namespace
