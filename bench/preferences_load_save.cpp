// One full load of the stored preferences into the controls of the
// preferences window, followed by one save of every control back to the store
// (written to disk), on the simulated host with a store that holds a value
// for every control-held key.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/Launch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/SimMachineModel.h"
#include "platform/sim/SimPlatform.h"
#include "app/AppDelegate.h"

namespace {

struct LoadedApplication {
    std::unique_ptr<platform::sim::SimPlatform> sim;
    std::shared_ptr<AppDelegate> app;

    LoadedApplication() {
        platform::sim::SimOptions options;
        options.resourcesFolder = KORV_SOURCE_DIR "/resources";
        sim = platform::sim::makeSimulatedPlatform(options);
        sim->system().machineModel->setChassis(platform::system::Chassis::Portable);
        app = launchApplication(*sim, LaunchStep::ControllerSetUp);
        // A store as a user's: every control-held key saved once.
        parts().preferences().loadPrefsFromDefaults(&parts());
        parts().preferences().savePreferences(&parts());
    }

    ControllerParts& parts() const { return controllerParts(*app); }

    ~LoadedApplication() {
        app.reset();
        sim.reset();
    }
};

void BM_LoadAndSavePreferences(benchmark::State& state) {
    LoadedApplication loaded;
    ControllerParts& app = loaded.parts();
    for (auto _ : state) {
        app.preferences().loadPrefsFromDefaults(&app);
        app.preferences().savePreferences(&app);
    }
}
BENCHMARK(BM_LoadAndSavePreferences)->Unit(benchmark::kMicrosecond);

}  // namespace
