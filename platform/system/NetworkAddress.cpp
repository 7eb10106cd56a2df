/*
 * Converts between IP address text and NetworkAddress through the system's inet_pton and
 * inet_ntop, trying IPv4 before IPv6 when parsing.
 */
#include "platform/system/NetworkAddress.h"

#include <arpa/inet.h>

namespace platform::system {

std::optional<NetworkAddress> NetworkAddress::parse(std::string_view text) {
    // inet_pton needs a zero-terminated string, which a string_view need not be.
    const std::string zeroTerminated(text);
    NetworkAddress address;
    // An IPv4 parse fills only the first four bytes; the rest stay zero from the value-initialised
    // array, so the same text always compares equal.
    if (inet_pton(AF_INET, zeroTerminated.c_str(), address.bytes.data()) == 1) {
        address.family = AddressFamily::IPv4;
        return address;
    }
    if (inet_pton(AF_INET6, zeroTerminated.c_str(), address.bytes.data()) == 1) {
        address.family = AddressFamily::IPv6;
        return address;
    }
    return std::nullopt;
}

std::optional<std::string> NetworkAddress::text() const {
    char buffer[INET6_ADDRSTRLEN] = {};
    // Other maps to AF_UNSPEC and answers nullopt without calling the converter; INET6_ADDRSTRLEN
    // holds the longest text of either family.
    const int family = this->family == AddressFamily::IPv4 ? AF_INET
                       : this->family == AddressFamily::IPv6 ? AF_INET6
                                                             : AF_UNSPEC;
    if (family == AF_UNSPEC || inet_ntop(family, bytes.data(), buffer, sizeof buffer) == nullptr) {
        return std::nullopt;
    }
    return std::string(buffer);
}

}  // namespace platform::system
