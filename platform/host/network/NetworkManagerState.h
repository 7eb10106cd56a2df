#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/dbus/BusConnections.h"

namespace platform {
class NotificationCenter;
}

namespace platform::host {

// An activated VPN (or WireGuard) connection: the name people gave it and
// its identifier.
struct VpnConnection {
    std::string name;
    std::string uuid;

    bool operator==(const VpnConnection&) const = default;
};

// What the network manager says about the machine's network.
struct NetworkManagerFacts {
    // The name of the network the Wi-Fi device has joined; nullopt without one.
    std::optional<std::string> wifiName;
    // The identifier of the connection that carries the default route.
    std::optional<std::string> primaryConnection;
    // The activated VPN connections, in the manager's order. A VPN rarely is
    // the primary connection: it rides on the one that carries it.
    std::vector<VpnConnection> vpnConnections;

    bool operator==(const NetworkManagerFacts&) const = default;
};

// The network manager's facts, read from the bus and kept here on the
// main thread, so that asking for them never waits for the bus. Its change
// signals have them read again (a burst of signals is one read, and one
// more if any came while it was under way); a change posts the
// network-changed notice on the local centre, as a change of the kernel's
// routes does.
class NetworkManagerState {
public:
    // Null when the network manager does not answer on the system bus.
    static std::shared_ptr<NetworkManagerState> make(dbus::BusConnections& bus, NotificationCenter& localCenter);

    const NetworkManagerFacts& facts() const { return facts_; }

private:
    explicit NetworkManagerState(NotificationCenter& center) : center_(center) {}
    void update(NetworkManagerFacts facts);

    NetworkManagerFacts facts_;
    NotificationCenter& center_;
};

}  // namespace platform::host
