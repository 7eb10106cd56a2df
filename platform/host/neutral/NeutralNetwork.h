#pragma once

#include "platform/system/NetworkReachability.h"
#include "platform/system/WifiNetwork.h"

namespace platform::host {

// No Wi-Fi interface: no network name, and no failure either.
class NoWifiNetwork final : public system::WifiNetwork {
public:
    system::WifiNetworkName currentNetworkName() const override { return {}; }
};

// Where nothing could hand a change of the network to the main thread: the
// network is not watched, and no internet connection is reported.
class UnwatchedNetworkReachability final : public system::NetworkReachability {
public:
    system::InternetConnection currentConnection() const override { return system::InternetConnection::None; }
    bool startNotifier() override { return false; }
    void stopNotifier() override {}
    bool isNotifying() const override { return false; }
};

}  // namespace platform::host
