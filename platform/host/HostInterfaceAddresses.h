#pragma once

#include <optional>
#include <vector>

#include "platform/system/InterfaceAddresses.h"

struct ifaddrs;

namespace platform::host {

// The kernel's interface address list (getifaddrs).
class HostInterfaceAddresses : public system::InterfaceAddresses {
public:
    std::optional<std::vector<system::InterfaceAddressRecord>> interfaceAddresses() const override;
};

// The records of a getifaddrs list, in its order. Entries of other address
// families (link-layer ones) keep their name and flags with an address of
// family Other.
std::vector<system::InterfaceAddressRecord> interfaceAddressRecords(const ifaddrs* list);

}  // namespace platform::host
