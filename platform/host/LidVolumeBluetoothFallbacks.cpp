#include "platform/host/LidVolumeBluetoothFallbacks.h"

#include <memory>

#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/sim/SimBluetoothDevices.h"
#include "platform/sim/SimLidMessages.h"
#include "platform/sim/SimOutputVolume.h"

namespace platform::host {

void installLidVolumeBluetoothFallbacks(Platform& platform) {
    Log& log = *platform.log;
    if (!platform.lidMessages) {
        auto lid = std::make_unique<sim::SimLidMessages>();
        lid->setAvailable(false);
        platform.lidMessages = std::move(lid);
        log.writeOnce("system.lidMessages", "No lid messages on this machine, the lid is never reported to change");
    }
    if (!platform.outputVolume) {
        auto volume = std::make_unique<sim::SimOutputVolume>();
        volume->setReadable(false);
        platform.outputVolume = std::move(volume);
        log.writeOnce("system.outputVolume", "No output volume control on this machine, sounds play at the current volume");
    }
    if (!platform.bluetoothDevices) {
        auto bluetooth = std::make_unique<sim::SimBluetoothDevices>();
        bluetooth->setPairedDevices(std::nullopt);
        platform.bluetoothDevices = std::move(bluetooth);
        log.writeOnce("system.bluetoothDevices", "No Bluetooth facility on this machine, no paired device is reported");
    }
}

}  // namespace platform::host
