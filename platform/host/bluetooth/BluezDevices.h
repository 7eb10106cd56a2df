#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/host/dbus/BusConnections.h"
#include "platform/system/BluetoothDevices.h"

namespace platform::host {

// The paired devices as the Bluetooth daemon lists them (its object manager
// on "/"), kept on the main thread and read again from the bus whenever
// a device comes, goes or changes, so that asking never waits for the bus.
class BluezDevices : public system::BluetoothDevices {
public:
    // Null when the Bluetooth daemon does not answer on the system bus.
    static std::unique_ptr<BluezDevices> make(dbus::BusConnections& bus);

    std::optional<std::vector<system::PairedBluetoothDevice>> pairedDevices() const override { return devices_; }

    // The paired devices in an answer to GetManagedObjects, by object path:
    // each device's alias, else its address; nullopt when the answer cannot be read.
    static std::optional<std::vector<system::PairedBluetoothDevice>> fromManagedObjects(sd_bus_message* answer);

private:
    BluezDevices() = default;

    std::vector<system::PairedBluetoothDevice> devices_;
    std::shared_ptr<BluezDevices*> self_ = std::make_shared<BluezDevices*>(this);
};

}  // namespace platform::host
