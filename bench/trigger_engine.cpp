// The trigger engine runs a pass every second while triggers are on: one pass
// over twenty enabled triggers holding every kind of criterion, none of which
// wins (so every criterion of every trigger is tested), should stay well
// under 50 microseconds.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/LaunchedController.h"
#include "bench/TriggerRecords.h"
#include "features/running_apps/RunningApps.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Files.h"
#include "platform/sim/SimBluetoothDevices.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimProcessorLoad.h"
#include "platform/system/ProcessorLoad.h"
#include "platform/ui/ArrayController.h"
#include "app/ControllerParts.h"
#include "app/SystemNotices.h"
#include "app/triggers/TriggerControl.h"
#include "platform/foundation/Value.h"

namespace {

using platform::Value;

// Setup is not timed. It builds twenty triggers from triggerWithEveryCriterion, one per number,
// all naming "vpn0". It then fills the notices, running apps, devices, displays, paired Bluetooth
// devices, processor counters and a Backup volume folder, so each criterion has data to test
// against.
void BM_EnginePassTwentyTriggersNoWinner(benchmark::State& state) {
    LaunchedController launched;
    ControllerParts& app = launched.parts();
    auto& sim = *launched.sim;
    std::vector<Value> triggers;
    for (int i = 0; i < 20; ++i) {
        triggers.push_back(triggerWithEveryCriterion(i, "vpn0"));
    }
    // The controller may not have made the trigger list, so one is created to give setContent a
    // target.
    if (!app.triggers().triggers_ArrayController) {
        app.triggers().triggers_ArrayController = std::make_shared<platform::ui::ArrayController<Value>>();
    }
    app.triggers().triggers_ArrayController->setContent(std::move(triggers));
    app.notices().triggerCurrentSSID = "Office";
    app.runningApps().runningAppNames = {"Editor", "Browser", "Terminal"};
    // The keys follow the interface-address form, the interface name with "/ipv4" or "/ipv6".
    app.notices().triggerCurrentIPAddresses = {{"eth0/ipv4", "10.0.0.20"}, {"eth0/ipv6", "2001:db8::20"}};
    app.notices().triggerCurrentDNSAddresses = {"1.1.1.1", "9.9.9.9"};
    app.notices().triggerCurrentDisplayCount = 2;
    // The device key joins the name and the serial: "Key Drive" with "AB12".
    app.triggers().deviceDictionary = {{"Key DriveAB12", Value::dictionary({{"Name", "Key Drive"}, {"Serial", "AB12"}})}};
    sim.system().displays->setScreens({{1, true, false}, {2, false, false}});
    sim.system().bluetoothDevices->setPairedDevices(std::vector<platform::system::PairedBluetoothDevice>{{"Headset", true}});
    // Two simulated processors get counters, so the engine's CPU criterion has a sample to read.
    sim.system().processorLoad->setProcessors({{100, 50, 800, 0}, {120, 40, 790, 0}});
    platform::files::createDirectories(sim.volumesFolder / "Backup");

    for (auto _ : state) {
        // Each iteration is one full engine pass. currentCPU is kept live so the pass cannot be
        // optimised away.
        app.triggerControl().checkForTriggerActivation();
        benchmark::DoNotOptimize(app.triggerControl().currentCPU);
    }
    // The counter is 1 when a session is active after the passes, which shows whether any trigger
    // started one.
    state.counters["session"] = app.korvSession->isActive() ? 1 : 0;
}
BENCHMARK(BM_EnginePassTwentyTriggersNoWinner)->Unit(benchmark::kMicrosecond);

}  // namespace
