#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system/NetworkAddress.h"

namespace platform::system {

// The system's network configuration: which service carries the traffic and
// which name servers the resolver asks.
class NetworkConfiguration {
public:
    virtual ~NetworkConfiguration() = default;

    // The identifier of the primary network service (the one holding the
    // default IPv4 route); nullopt when there is none or it cannot be read.
    virtual std::optional<std::string> primaryService() const = 0;
    // The resolver's configured name servers in its order (any family);
    // nullopt when the resolver cannot be initialised.
    virtual std::optional<std::vector<NetworkAddress>> dnsServers() const = 0;
};

}  // namespace platform::system
