#pragma once

namespace platform {
struct Platform;
}

namespace platform::host {

// The lid messages, the output volume, the paired Bluetooth devices, the USB
// device notices and the audio devices where the machine gave none of its own
// (no Bluetooth daemon, no USB bus; the audio devices have no Linux form yet):
// each is its neutral simulated form (no lid messages, an unreadable volume,
// no Bluetooth facility, no USB notices, no audio device), said once in the log.
void installLidVolumeBluetoothFallbacks(Platform& platform);

}  // namespace platform::host
