#pragma once

#include <filesystem>
#include <memory>

#include "platform/host/HostNetworkConfiguration.h"
#include "platform/host/network/NetworkManagerState.h"
#include "platform/system/PrimaryServiceNames.h"

namespace platform::host {

// The primary service is the VPN the network manager has activated (by its
// name, the first of several), else its primary connection (an identifier
// that stays the same across addresses and interfaces). A VPN answers to its
// name and to its identifier, so a service stored either way is found. The
// name servers are the resolver's, as without a network manager.
class NetworkManagerConfiguration : public system::NetworkConfiguration, public system::PrimaryServiceNames {
public:
    NetworkManagerConfiguration(std::shared_ptr<const NetworkManagerState> state, std::filesystem::path root,
                                dbus::BusConnections* bus = nullptr, std::function<void()> serversHeard = {})
        : state_(std::move(state)), resolver_(std::move(root), bus, std::move(serversHeard)) {}

    std::optional<std::string> primaryService() const override;
    std::vector<std::string> primaryServiceNames() const override;
    std::optional<std::vector<system::NetworkAddress>> dnsServers() const override { return resolver_.dnsServers(); }

private:
    std::shared_ptr<const NetworkManagerState> state_;
    HostNetworkConfiguration resolver_;
};

}  // namespace platform::host
