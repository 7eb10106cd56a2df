#pragma once

#include <filesystem>
#include <memory>

#include "platform/host/HostNetworkConfiguration.h"
#include "platform/host/network/NetworkManagerState.h"

namespace platform::host {

// The primary service is the network manager's primary connection (its
// identifier stays the same across addresses and interfaces); the name
// servers are the resolver's, as without a network manager.
class NetworkManagerConfiguration : public system::NetworkConfiguration {
public:
    NetworkManagerConfiguration(std::shared_ptr<const NetworkManagerState> state, std::filesystem::path root)
        : state_(std::move(state)), resolver_(std::move(root)) {}

    std::optional<std::string> primaryService() const override { return state_->facts().primaryConnection; }
    std::optional<std::vector<system::NetworkAddress>> dnsServers() const override { return resolver_.dnsServers(); }

private:
    std::shared_ptr<const NetworkManagerState> state_;
    HostNetworkConfiguration resolver_;
};

}  // namespace platform::host
