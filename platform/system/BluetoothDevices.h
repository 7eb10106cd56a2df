#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::system {

// A Bluetooth device paired with the machine: its name, or its address when
// it has no name, and whether it is connected now.
struct PairedBluetoothDevice {
    std::string nameOrAddress;
    bool connected = false;

    bool operator==(const PairedBluetoothDevice&) const = default;
};

class BluetoothDevices {
public:
    virtual ~BluetoothDevices() = default;

    // The paired devices in the system's order; nullopt when the Bluetooth
    // facility cannot be asked.
    virtual std::optional<std::vector<PairedBluetoothDevice>> pairedDevices() const = 0;

    // Called on the main thread after the paired devices or their connections
    // changed (one listener; an empty function stops the calls).
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

protected:
    void changed() const {
        if (listener_) listener_();
    }

private:
    std::function<void()> listener_;
};

}  // namespace platform::system
