#pragma once

#include <filesystem>
#include <functional>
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
// The service's answer on the bus comes a moment after the question, so it
// stands only while the files still say what they said when it came: after
// a change the files, rewritten at once, speak until the new answer is in,
// and an answer that differs from the one before is told to serversHeard.
class HostNetworkConfiguration : public system::NetworkConfiguration {
public:
    explicit HostNetworkConfiguration(std::filesystem::path root = "/", dbus::BusConnections* bus = nullptr,
                                      std::function<void()> serversHeard = {});
    HostNetworkConfiguration(const HostNetworkConfiguration&) = delete;
    HostNetworkConfiguration& operator=(const HostNetworkConfiguration&) = delete;

    std::optional<std::string> primaryService() const override;
    std::optional<std::vector<system::NetworkAddress>> dnsServers() const override;

private:
    using Servers = std::optional<std::vector<system::NetworkAddress>>;
    Servers fileNameServers(const char* file) const;
    // What the resolver files name: /etc/resolv.conf, or the service's
    // upstream file when that names only the service's stub.
    Servers filesNameServers() const;
    void heard(const Servers& answer);

    std::filesystem::path root_;
    std::function<void()> serversHeard_;
    Servers heardLast_;         // the service's last answer
    Servers filesAtAnswer_;     // what the files named when it came
    std::optional<dbus::LastAnswer<std::vector<system::NetworkAddress>>> resolved_;  // with a bus
};

}  // namespace platform::host
