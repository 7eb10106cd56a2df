#pragma once

#include <string_view>

#include "platform/foundation/Object.h"

namespace platform::system {

// Posted on the local centre, on the main thread, when the network's
// reachability changes (an interface, an address or the route changed). The
// notification's object is the notifier.
inline constexpr std::string_view kReachabilityChangedNotification = "NetworkReachabilityChanged";

// How the machine reaches the internet at the moment.
enum class InternetConnection {
    None,      // no route out
    Cellular,  // only through a cellular modem
    Network,   // through any other network (wired, Wi-Fi, a tunnel)
};

// The notifier of the internet connection's reachability. Once started it
// posts kReachabilityChangedNotification at every change of the network,
// whether or not the change makes the internet reachable.
class NetworkReachability : public Object {
public:
    // Whether a connection only through a cellular modem counts as reachable
    // (it does not until told).
    void setReachableOnCellular(bool counts) { reachableOnCellular_ = counts; }
    bool reachableOnCellular() const { return reachableOnCellular_; }

    virtual InternetConnection currentConnection() const = 0;
    bool isReachable() const {
        const InternetConnection connection = currentConnection();
        return connection == InternetConnection::Network ||
               (connection == InternetConnection::Cellular && reachableOnCellular_);
    }

    // Starts the change notifications; false when the network cannot be
    // watched (then nothing is ever posted). Starting a running notifier
    // changes nothing.
    virtual bool startNotifier() = 0;
    // No notification is posted after this returns.
    virtual void stopNotifier() = 0;
    virtual bool isNotifying() const = 0;

private:
    bool reachableOnCellular_ = false;
};

}  // namespace platform::system
