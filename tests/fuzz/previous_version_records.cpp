// The conversion of the previous major version's preferences and records
// (trigger and drive lists, durations, click and Dock settings) on an
// arbitrary stored preferences dictionary.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "FuzzHost.h"
#include "app/ControllerParts.h"
#include "platform/foundation/Object.h"
#include "app/Launch.h"
#include "app/KorvPrefsConverter.h"

namespace {

// A launch that found the previous version's store: the controller is only
// created, the converter does the rest.
struct Harness {
    std::unique_ptr<platform::sim::SimPlatform> host = makeFuzzHost();
    std::shared_ptr<AppDelegate> app;
    platform::Ref<KorvPrefsConverter> converter;

    Harness() {
        app = launchApplication(*host, LaunchStep::Created);
        converter = std::make_shared<KorvPrefsConverter>(controllerParts(*app));
        // No disk is asked: paths under /Volumes/Backup are on the volume "Backup".
        converter->setVolumeNameReader([](const std::string& path) -> std::optional<std::string> {
            if (path.rfind("/Volumes/Backup", 0) == 0) return "Backup";
            return std::nullopt;
        });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto entries = storedDictionary(data, size);
    if (!entries) return -1;
    static Harness harness;
    entries->erase("Prefs Conversion Complete");  // else the conversion is skipped
    entries->insert_or_assign("Enable Verbose Logging", 0);
    replaceStore(*harness.host, *entries);
    harness.converter->convertKorv3Prefs();
    return 0;
}
