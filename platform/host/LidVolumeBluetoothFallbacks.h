#pragma once

namespace platform {
struct Platform;
}

namespace platform::host {

// The lid messages, the output volume and the paired Bluetooth devices have
// no Linux form yet: each is its neutral simulated form (no lid messages, an
// unreadable volume, no Bluetooth facility), said once in the log.
void installLidVolumeBluetoothFallbacks(Platform& platform);

}  // namespace platform::host
