#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system/NetworkAddress.h"

namespace platform::system {

// One address entry of a network interface, as the system lists them.
struct InterfaceAddressRecord {
    std::string interfaceName;
    bool isUp = false;
    // nullopt for an entry without an address.
    std::optional<NetworkAddress> address;

    bool operator==(const InterfaceAddressRecord&) const = default;
};

class InterfaceAddresses {
public:
    virtual ~InterfaceAddresses() = default;

    // Every address entry of every interface, in the system's order; nullopt
    // when the interfaces cannot be listed.
    virtual std::optional<std::vector<InterfaceAddressRecord>> interfaceAddresses() const = 0;
};

}  // namespace platform::system
