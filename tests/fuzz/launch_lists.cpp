// The launch's loading of the stored trigger and drive lists, with its
// repairs (address texts made records, type identifiers added, screen-saver
// settings completed), the save that writes them back and the readers of the
// loaded records, on an arbitrary stored preferences dictionary.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzHost.h"
#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/RizorAvudeControl.h"
#include "app/triggers/TriggerControl.h"
#include "app/Launch.h"
#include "interface/triggers/TriggersPane.h"

namespace {

// The controller with its interface, set up as the launch sets it up.
struct Harness {
    std::unique_ptr<platform::sim::SimPlatform> host = makeFuzzHost();
    std::shared_ptr<AppDelegate> app;

    Harness() {
        app = launchApplication(*host, LaunchStep::ControllerSetUp);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entries = storedDictionary(data, size);
    if (!entries) return -1;
    static Harness harness;
    ControllerParts& app = controllerParts(*harness.app);
    replaceStore(*harness.host, *entries);

    app.preferences().loadRizorAvudeList();
    app.triggers().loadTriggerList();
    app.triggers().convertTriggerDNSTexts();
    app.triggers().addTriggerTypeID();
    app.triggers().registerTriggerListTask();
    app.triggers().backFillTriggerScreenSaverSettings();
    app.preferences().saveTableData(&app);
    app.rizorAvudeControl().updateRizorAvudeList(&app);
    app.triggerControl().checkForTriggerActivation();

    return 0;
}
