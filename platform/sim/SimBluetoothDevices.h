/*
 * Holds the paired-device list a test sets and calls changed() only when the new value differs
 * from the current one, so setting the same list twice notifies once. nullopt is kept as its own
 * value, distinct from the empty list held at start.
 */
#pragma once

#include <optional>
#include <vector>

#include "platform/system/BluetoothDevices.h"

namespace platform::sim {

// Paired devices as set by a test; none by default.
class SimBluetoothDevices : public system::BluetoothDevices {
public:
    std::optional<std::vector<system::PairedBluetoothDevice>> pairedDevices() const override { return devices_; }

    void setPairedDevices(std::optional<std::vector<system::PairedBluetoothDevice>> devices) {
        if (devices == devices_) return;
        devices_ = std::move(devices);
        changed();
    }

private:
    std::optional<std::vector<system::PairedBluetoothDevice>> devices_ = std::vector<system::PairedBluetoothDevice>{};
};

}  // namespace platform::sim
