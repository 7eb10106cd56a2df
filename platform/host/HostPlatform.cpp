#include "platform/host/HostPlatform.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Process.h"
#include "platform/host/HostBackgroundWork.h"
#include "platform/host/HostMountWatch.h"
#include "platform/host/HostSystemServices.h"
#include "platform/host/HostVolumesFolder.h"
#include "platform/host/LidVolumeBluetoothFallbacks.h"
#include "platform/ui/FontTextMeasurer.h"
#include "platform/ui/InterfaceServices.h"

namespace platform::host {

namespace {

// The strings table and sounds ship in the source tree's resources folder;
// KORV_RESOURCES points elsewhere when the program is installed apart from it.
std::filesystem::path resourcesFolder(const files::EnvironmentLookup& env) {
    if (auto configured = env("KORV_RESOURCES"); configured && !configured->empty()) return *configured;
    return KORV_RESOURCES_DIR;
}

}  // namespace

std::unique_ptr<Platform> makeHostPlatform() {
    auto platform = std::make_unique<Platform>();
    const auto env = files::processEnvironment();
    platform->applicationSupportFolder = files::applicationSupportFolder(env);
    platform->preferencesFolder = files::preferencesFolder(env);
    platform->resourcesFolder = resourcesFolder(env);
    platform->volumesFolder = removableMediaFolder(env);
    platform->installFoundation(std::make_unique<RealClock>(), std::make_unique<Log>(Log::Sink::StandardError),
                                std::make_unique<HostProcessRunner>(), "");
    platform->backgroundWork = std::make_unique<HostBackgroundWork>();
    installHostSystemServices(*platform);
    installLidVolumeBluetoothFallbacks(*platform);
    ui::InterfaceOptions options;
    options.identity.processIdentifier = static_cast<int>(getpid());
    std::error_code noExecutable;
    options.identity.bundlePath = std::filesystem::read_symlink("/proc/self/exe", noExecutable).string();
    ui::installInterfaceServices(*platform, std::make_unique<ui::FontTextMeasurer>(), options);
    platform->mountWatch = std::make_unique<HostMountWatch>("/proc/self/mountinfo", platform->volumesFolder,
                                                            *platform->runLoop, *platform->workspace, *platform->log);
    return platform;
}

}  // namespace platform::host
