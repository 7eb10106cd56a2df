#include "platform/host/HostSystemServices.h"

#include <unistd.h>

#include <memory>

#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/host/HostInterfaceAddresses.h"
#include "platform/host/HostMachineModel.h"
#include "platform/host/HostNetworkConfiguration.h"
#include "platform/host/HostNetworkReachability.h"
#include "platform/host/HostPowerSources.h"
#include "platform/host/HostProcessorLoad.h"
#include "platform/sim/SimAudioOutput.h"
#include "platform/sim/SimClosedDisplaySwitch.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimInputActivity.h"
#include "platform/sim/SimLoginSession.h"
#include "platform/sim/SimMachineModel.h"
#include "platform/sim/SimNetworkReachability.h"
#include "platform/sim/SimPowerAssertions.h"
#include "platform/sim/SimPowerSources.h"
#include "platform/sim/SimProcessorLoad.h"
#include "platform/sim/SimWifiNetwork.h"

namespace platform::host {

void installHostSystemServices(Platform& platform, const std::filesystem::path& root) {
    Log& log = *platform.log;
    const auto fallBack = [&log](std::string_view key, std::string_view sentence) { log.writeOnce(key, sentence); };

    platform.powerAssertions = std::make_unique<sim::SimPowerAssertions>(static_cast<std::int32_t>(::getpid()),
                                                                         "Korvane", &log);
    fallBack("system.powerAssertions", "Power assertions are held in-process only on this machine");
    platform.closedDisplaySwitch = std::make_unique<sim::SimClosedDisplaySwitch>();
    fallBack("system.closedDisplay", "Closed-display mode cannot be switched on this machine, the switch is simulated");

    if (HostPowerSources::available(root)) {
        platform.powerSources = std::make_unique<HostPowerSources>(root, platform.runLoop.get());
    } else {
        platform.powerSources = std::make_unique<sim::SimPowerSources>();
        fallBack("system.powerSources", "No power supply found on this machine, no power source is reported");
    }

    platform.displays = std::make_unique<sim::SimDisplays>();
    fallBack("system.displays", "No display source on this machine, no display is reported");
    platform.loginSession = std::make_unique<sim::SimLoginSession>();
    fallBack("system.loginSession", "No screen-lock source on this machine, the screen is reported unlocked");
    platform.inputActivity = std::make_unique<sim::SimInputActivity>();
    fallBack("system.input", "No idle-time source on this machine, the idle time is reported unknown");
    platform.wifiNetwork = std::make_unique<sim::SimWifiNetwork>();
    fallBack("system.wifi", "No Wi-Fi source on this machine, no Wi-Fi network is reported");
    platform.audioOutput = std::make_unique<sim::SimAudioOutput>();
    fallBack("system.audioOutput", "No audio output source on this machine, no alert-sound device is reported");

    platform.interfaceAddresses = std::make_unique<HostInterfaceAddresses>();
    platform.networkConfiguration = std::make_unique<HostNetworkConfiguration>(root);
    if (platform.runLoop && platform.localCenter) {
        platform.networkReachability =
            std::make_unique<HostNetworkReachability>(root, *platform.runLoop, *platform.localCenter, log);
    } else {  // nothing could hand a change to the main thread: the network is not watched
        platform.networkReachability = std::make_unique<sim::SimNetworkReachability>(platform.localCenter.get());
    }

    if (HostProcessorLoad::available(root)) {
        platform.processorLoad = std::make_unique<HostProcessorLoad>(root);
    } else {
        platform.processorLoad = std::make_unique<sim::SimProcessorLoad>();
        fallBack("system.processorLoad", "No processor statistics on this machine, the processor load is reported unavailable");
    }

    if (HostMachineModel::available(root)) {
        platform.machineModel = std::make_unique<HostMachineModel>(root);
    } else {
        platform.machineModel = std::make_unique<sim::SimMachineModel>();
        fallBack("system.machineModel", "No hardware description on this machine, it is not treated as a laptop");
    }
}

}  // namespace platform::host
