// One sample of the idle sampler, taken when a feature's delay can come due:
// with the cursor mover and the screen saver on, it reads the idle time, runs
// both checks and plans the next. It should stay far below 10 µs.
#include <benchmark/benchmark.h>

#include "bench/LaunchedController.h"
#include "core/SessionStartCode.h"
#include "features/idle/CursorMover.h"
#include "features/idle/IdleWatch.h"
#include "features/screen_saver/ScreenSaver.h"
#include "platform/sim/SimInputActivity.h"
#include "platform/sim/SimPlatform.h"
#include "app/ControllerParts.h"
#include "app/IdleControl.h"
#include "app/SessionControl.h"

namespace {

void BM_IdleSamplerTick(benchmark::State& state) {
    LaunchedController launched;
    ControllerParts& app = launched.parts();
    app.cursorMover().moves.set(true);
    app.cursorMover().startDelay.set(60);
    app.cursorMover().interval.set(300);
    app.screenSaver().allowed.set(true);
    app.screenSaver().delayStep.set(5);
    app.sessions().startSessionWithDuration(&app, SessionStartIndefinite);
    // Idle long enough for the mover's start delay, not for its interval or the screen saver.
    launched.sim->system().inputActivity->setIdleNanoseconds(int64_t{200} * 1'000'000'000);
    launched.sim->system().inputActivity->setSecondsSinceLastInputEvent(200);
    for (auto _ : state) {
        app.idleControl().updateSysIdleTime();
        benchmark::DoNotOptimize(app.idleWatch().idleSeconds());
    }
    state.counters["screen saver allowed"] = app.screenSaver().sessionAllows ? 1 : 0;
}
BENCHMARK(BM_IdleSamplerTick);

}  // namespace
