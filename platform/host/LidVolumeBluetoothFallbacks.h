#pragma once

namespace platform {
struct Platform;
}

namespace platform::host {

// The lid messages, the output volume, the paired Bluetooth devices, the USB
// device notices and the audio devices where the machine gave none of its own
// (no Bluetooth daemon, no USB bus, no sound server): each is its neutral form
// (no lid messages, an unreadable volume, no Bluetooth facility, no USB
// notices, no audio device), said once in the log.
void installLidVolumeBluetoothFallbacks(Platform& platform);

}  // namespace platform::host
