/*
 * Fills each device-related slot the platform still lacks with a neutral form and notes each
 * fallback in the log under its own key.
 */
#include "platform/host/LidVolumeBluetoothFallbacks.h"

#include <memory>

#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/host/neutral/NeutralDevices.h"
#include "platform/host/neutral/NeutralPower.h"

namespace platform::host {

void installLidVolumeBluetoothFallbacks(Platform& platform) {
    Log& log = *platform.log;
    // Each slot is only filled when it is empty, so services installed before this call are kept.
    // The log keys are passed to writeOnce, so the same fallback is not written twice.
    if (!platform.lidMessages) {
        platform.lidMessages = std::make_unique<NoLidMessages>();
        log.writeOnce("system.lidMessages", "No lid messages on this machine, the lid is never reported to change");
    }
    if (!platform.outputVolume) {
        platform.outputVolume = std::make_unique<NoOutputVolume>();
        log.writeOnce("system.outputVolume", "No output volume control on this machine, sounds play at the current volume");
    }
    if (!platform.bluetoothDevices) {
        platform.bluetoothDevices = std::make_unique<NoBluetoothDevices>();
        log.writeOnce("system.bluetoothDevices", "No Bluetooth facility on this machine, no paired device is reported");
    }
    if (!platform.usbDevices) {
        platform.usbDevices = std::make_unique<NoUsbDevices>();
        log.writeOnce("system.usbDevices", "No USB device notices on this machine, no USB device is reported");
    }
    if (!platform.audioDevices) {
        platform.audioDevices = std::make_unique<NoAudioDevices>();
        log.writeOnce("system.audioDevices", "No audio device list on this machine, no audio output is reported");
    }
}

}  // namespace platform::host
