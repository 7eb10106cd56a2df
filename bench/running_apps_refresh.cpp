// A refresh of the running-application lists walks every running application:
// with 300 background processes and 40 applications it should take well
// under a millisecond.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/LaunchedController.h"
#include "features/running_apps/RunningApps.h"
#include "platform/ui/Workspace.h"
#include "app/ControllerParts.h"
#include "platform/ui/RunningApplication.h"

namespace {

// Times one refresh of the running-application lists over a simulated workspace holding 40
// applications and 300 processes whose activation policy is Prohibited, with distinct process
// identifiers 1000 to 1339. Each round sets allowAppAndProcessRefresh before the call, so every
// round runs with the flag on, whatever the previous call left it as. DoNotOptimize keeps the
// process list in use. The two counters then report how many application and process names the
// last refresh listed.
void BM_RunningAppsRefresh(benchmark::State& state) {
    LaunchedController launched;
    ControllerParts& app = launched.parts();
    auto& workspace = *launched.sim->workspace;
    int pid = 1000;
    for (int i = 0; i < 40; ++i) {
        platform::ui::RunningApplication::Info info;
        info.processIdentifier = pid++;
        info.localizedName = "Application " + std::to_string(i);
        workspace.applicationLaunched(info, false);
    }
    for (int i = 0; i < 300; ++i) {
        platform::ui::RunningApplication::Info info;
        info.processIdentifier = pid++;
        info.localizedName = "process-" + std::to_string(i);
        info.activationPolicy = platform::ui::ActivationPolicy::Prohibited;
        workspace.applicationLaunched(info, false);
    }

    for (auto _ : state) {
        app.runningApps().allowAppAndProcessRefresh = true;
        app.runningApps().maintainRunningAppsAndProcesses(&app);
        benchmark::DoNotOptimize(app.runningApps().runningProcessNames.data());
    }
    state.counters["applications"] = static_cast<double>(app.runningApps().runningAppNames.size());
    state.counters["processes"] = static_cast<double>(app.runningApps().runningProcessNames.size());
}
BENCHMARK(BM_RunningAppsRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
