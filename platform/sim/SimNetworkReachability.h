#pragma once

#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/system/NetworkReachability.h"

namespace platform::sim {

// The internet connection as a test sets it; none at first. While started,
// every change a test reports is posted at once on the centre (the test runs
// on the main thread). Without a centre nothing is posted.
class SimNetworkReachability : public system::NetworkReachability {
public:
    explicit SimNetworkReachability(NotificationCenter* center) : center_(center) {}

    system::InternetConnection currentConnection() const override { return connection_; }
    bool startNotifier() override {
        notifying_ = center_ != nullptr;
        return notifying_;
    }
    void stopNotifier() override { notifying_ = false; }
    bool isNotifying() const override { return notifying_; }

    // The network changed and the machine now reaches the internet this way
    // (the same way again is a change too: an address or a route moved).
    void changeNetwork(system::InternetConnection connection) {
        connection_ = connection;
        if (notifying_) {
            center_->post(std::string(system::kReachabilityChangedNotification), this);
        }
    }

private:
    NotificationCenter* center_;
    system::InternetConnection connection_ = system::InternetConnection::None;
    bool notifying_ = false;
};

}  // namespace platform::sim
