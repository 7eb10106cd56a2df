/*
 * Turns the kernel's getifaddrs list into one record per entry, keeping the name, the up flag and,
 * for IPv4 and IPv6, the raw address bytes.
 */
#include "platform/host/HostInterfaceAddresses.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

namespace platform::host {

std::optional<std::vector<system::InterfaceAddressRecord>> HostInterfaceAddresses::interfaceAddresses() const {
    ifaddrs* list = nullptr;
    // A failing getifaddrs gives nullopt rather than an empty list, so callers can tell failure
    // from having no interfaces.
    if (getifaddrs(&list) != 0) {
        return std::nullopt;
    }
    auto records = interfaceAddressRecords(list);
    // The records hold copies, so the list can be freed before they are returned.
    freeifaddrs(list);
    return records;
}

std::vector<system::InterfaceAddressRecord> interfaceAddressRecords(const ifaddrs* list) {
    std::vector<system::InterfaceAddressRecord> records;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        system::InterfaceAddressRecord record;
        record.interfaceName = entry->ifa_name != nullptr ? entry->ifa_name : "";
        record.isUp = (entry->ifa_flags & IFF_UP) != 0;
        // An entry without an address keeps the record's default address.
        if (entry->ifa_addr != nullptr) {
            system::NetworkAddress address;
            if (entry->ifa_addr->sa_family == AF_INET) {
                const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
                address.family = system::AddressFamily::IPv4;
                std::memcpy(address.bytes.data(), &in->sin_addr, sizeof in->sin_addr);
            } else if (entry->ifa_addr->sa_family == AF_INET6) {
                const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
                address.family = system::AddressFamily::IPv6;
                std::memcpy(address.bytes.data(), &in6->sin6_addr, sizeof in6->sin6_addr);
            }
            record.address = address;
        }
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace platform::host
