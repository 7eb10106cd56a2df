/*
 * Builds the simulated host in this order: a home folder, the program's folders under it, the
 * foundation services, queued background work, then the simulated system and interface services.
 * The typed accessors cast the platform's fields back to the simulated types the constructor put
 * there.
 */
#include "platform/sim/SimPlatform.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/sim/ScriptedProcessRunner.h"
#include "platform/sim/SimBackgroundWork.h"
#include "platform/sim/SimInterfaceServices.h"
#include "platform/ui/InterfaceServices.h"

namespace platform::sim {

namespace {

std::filesystem::path makeTemporaryHome() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "korvane-sim-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder; if it fails, an empty
    // path is answered.
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

bool logEchoRequested() {
    const char* echo = std::getenv("KORV_LOG_ECHO");
    // Only exactly "1" turns echo on; values such as "true" or "0" leave it off.
    return echo != nullptr && std::string_view(echo) == "1";
}

}  // namespace

SimPlatform::SimPlatform(SimOptions options) : home_(std::move(options.home)) {
    if (home_.empty()) {
        home_ = makeTemporaryHome();
        // The home is owned, and so removed in the destructor, only when the folder was actually
        // made; a home a test gives is never removed.
        ownsHome_ = !home_.empty();
    }
    preferencesFolder = home_ / "config" / "Korvane";
    applicationSupportFolder = home_ / "data" / "Korvane";
    resourcesFolder = options.resourcesFolder;
    // Empty at first: a test mounts a volume by making a folder in it.
    volumesFolder = home_ / "Volumes";
    files::createDirectories(volumesFolder);
    installFoundation(std::make_unique<VirtualClock>(options.start),
                      std::make_unique<Log>(Log::Sink::Capture, logEchoRequested()),
                      std::make_unique<ScriptedProcessRunner>(), options.timeZone,
                      std::move(options.openPreferencesFile));
    backgroundWork = std::make_unique<SimBackgroundWork>();
    // The simulated reachability and USB services read the platform's localCenter and runLoop
    // here, so those must be set before this line.
    system_ = installSimulatedSystemServices(*this);
    ui::InterfaceOptions interfaceOptions;
    interfaceOptions.identity.bundlePath = options.bundlePath;
    interfaceOptions.identity.processIdentifier = options.processIdentifier;
    installSimulatedInterfaceServices(*this, std::move(interfaceOptions));
}

SimPlatform::~SimPlatform() {
    if (ownsHome_) files::removeAll(home_);
}

// Valid only while clock still holds the VirtualClock installed in the constructor; the other two
// accessors rest on the same rule for their fields.
VirtualClock& SimPlatform::virtualClock() const { return static_cast<VirtualClock&>(*clock); }

ScriptedProcessRunner& SimPlatform::scriptedProcesses() const {
    return static_cast<ScriptedProcessRunner&>(*processes);
}

SimBackgroundWork& SimPlatform::simulatedBackgroundWork() const {
    return static_cast<SimBackgroundWork&>(*backgroundWork);
}

std::unique_ptr<SimPlatform> makeSimulatedPlatform(SimOptions options) {
    return std::make_unique<SimPlatform>(std::move(options));
}

}  // namespace platform::sim
