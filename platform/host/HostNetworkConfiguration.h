#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/dbus/LastAnswer.h"
#include "platform/host/network/NetworkTables.h"
#include "platform/system/NetworkConfiguration.h"

namespace platform::host {

// The kernel's routing table and the resolver's configuration file, read
// below a root folder ("/" on the machine, a fixture in tests):
// - the primary service is the interface of the default IPv4 route with the
//   lowest metric (/proc/net/route), so a VPN that takes the default route
//   shows as its tunnel interface;
// - the name servers are those of the system's resolving service where it
//   runs (asked on the bus when one is given, else its file
//   /run/systemd/resolve/resolv.conf once /etc/resolv.conf names only its
//   local stub), else the "nameserver" lines of /etc/resolv.conf, at most as
//   many as the resolver uses.
class HostNetworkConfiguration : public system::NetworkConfiguration {
public:
    explicit HostNetworkConfiguration(std::filesystem::path root = "/", dbus::BusConnections* bus = nullptr);

    std::optional<std::string> primaryService() const override;
    std::optional<std::vector<system::NetworkAddress>> dnsServers() const override;

private:
    std::optional<std::vector<system::NetworkAddress>> fileNameServers(const char* file) const;

    std::filesystem::path root_;
    std::optional<dbus::LastAnswer<std::vector<system::NetworkAddress>>> resolved_;  // with a bus
};

}  // namespace platform::host
