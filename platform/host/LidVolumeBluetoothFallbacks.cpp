#include "platform/host/LidVolumeBluetoothFallbacks.h"

#include <memory>

#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/sim/SimAudioDevices.h"
#include "platform/sim/SimBluetoothDevices.h"
#include "platform/sim/SimLidMessages.h"
#include "platform/sim/SimOutputVolume.h"
#include "platform/sim/SimUsbDevices.h"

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
    if (!platform.usbDevices) {
        auto usb = std::make_unique<sim::SimUsbDevices>(platform.runLoop.get());
        usb->setArms(false, false);
        platform.usbDevices = std::move(usb);
        log.writeOnce("system.usbDevices", "No USB device notices on this machine, no USB device is reported");
    }
    if (!platform.audioDevices) {
        platform.audioDevices = std::make_unique<sim::SimAudioDevices>();
        log.writeOnce("system.audioDevices", "No audio device list on this machine, no audio output is reported");
    }
}

}  // namespace platform::host
