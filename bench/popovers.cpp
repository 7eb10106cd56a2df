// Showing each popover of the application and closing it again on the
// simulated host (target: under 1 ms each): the will-show, did-show and
// did-close work, the close button's window for the three popovers that
// carry one, and the custom-duration popover's refill and stored values.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Popover.h"
#include "bench/LaunchedController.h"
#include "features/running_apps/RunningApps.h"
#include "app/MainInterface.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/SimPlatform.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBarButton.h"

namespace {

enum Which : int64_t { OtherTime, RunningApps, Exceptions, TriggerExceptions, Criterion };

platform::Ref<platform::ui::Popover> popoverOf(ControllerParts& app, int64_t which) {
    switch (which) {
        case OtherTime: return app.customDuration().popover;
        case RunningApps: return app.runningApps().runningAppsPopover;
        case Exceptions: return app.screenSaverExceptions().screenSaverExcPopover;
        case TriggerExceptions: return app.screenSaverExceptions().trigger_screenSaverExcPopover;
        default: return app.triggers().triggerConfigPopver;
    }
}

void BM_ShowAndClosePopover(benchmark::State& state) {
    LaunchedController launched;
    ControllerParts& app = launched.parts();
    const auto popover = popoverOf(app, state.range(0));
    auto tagged = platform::ui::MenuItem::make("");
    tagged->setTag(state.range(0) == OtherTime ? -2 : -3);
    int64_t shown = 0;
    int64_t wereShown = 0;
    for (auto _ : state) {
        if (state.range(0) == OtherTime || state.range(0) == RunningApps) {
            app.windows().showAnyWindow(tagged.get());
        } else {
            popover->show({0, 0, 20, 20}, app.status().statusItem->button(), platform::ui::RectEdge::MinY);
        }
        wereShown += popover->isShown() ? 1 : 0;
        popover->close();
        if (++shown % 256 == 0) {
            // The re-activations the closings asked for, out of the way.
            state.PauseTiming();
            launched.sim->runLoop->advanceBy(0.2);
            state.ResumeTiming();
        }
    }
    // 1 when every round really showed the popover.
    state.counters["shown"] = shown > 0 ? static_cast<double>(wereShown) / static_cast<double>(shown) : 0.0;
}
BENCHMARK(BM_ShowAndClosePopover)
    ->ArgName("popover")
    ->DenseRange(OtherTime, Criterion)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
