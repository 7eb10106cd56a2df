#pragma once

#include <memory>

#include "platform/host/network/NetworkManagerState.h"
#include "platform/system/WifiNetwork.h"

namespace platform::host {

// The joined Wi-Fi network as the network manager last reported it.
class NetworkManagerWifi : public system::WifiNetwork {
public:
    explicit NetworkManagerWifi(std::shared_ptr<const NetworkManagerState> state) : state_(std::move(state)) {}

    system::WifiNetworkName currentNetworkName() const override { return {false, state_->facts().wifiName}; }

private:
    std::shared_ptr<const NetworkManagerState> state_;
};

}  // namespace platform::host
