/*
 * Builds a Get call for the DNS property of the system's resolving service, with automatic service
 * start turned off, and decodes its reply. The reply is parsed as an array of (link, family,
 * bytes) records. Each record becomes an IPv4 or IPv6 address, and records of another family or
 * size are dropped. A server listed on several links is kept once, at its first position. A
 * missing reply, or a failure to enter a container or read a record, gives nullopt.
 */
#include "platform/host/network/ResolvedNameServers.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstring>

#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/BusConnections.h"

namespace platform::host {

namespace {

constexpr const char* kResolveService = "org.freedesktop.resolve1";
constexpr const char* kResolvePath = "/org/freedesktop/resolve1";
constexpr const char* kResolveManager = "org.freedesktop.resolve1.Manager";

std::optional<system::NetworkAddress> addressOf(int family, const void* bytes, size_t size) {
    system::NetworkAddress address;
    // The family and size must match: AF_INET with 16 bytes, for example, gives no address.
    if (family == AF_INET && size == 4) {
        address.family = system::AddressFamily::IPv4;
    } else if (family == AF_INET6 && size == 16) {
        address.family = system::AddressFamily::IPv6;
    } else {
        return std::nullopt;
    }
    std::memcpy(address.bytes.data(), bytes, size);
    return address;
}

}  // namespace

dbus::MethodCall resolvedNameServersCall() {
    // Asking must not start the service where it does not run.
    return {kResolveService, kResolvePath, "org.freedesktop.DBus.Properties", "Get", [](sd_bus_message* message) {
                sd_bus_message_set_auto_start(message, 0);
                return sd_bus_message_append(message, "ss", kResolveManager, "DNS");
            }};
}

std::optional<std::vector<system::NetworkAddress>> resolvedNameServers(const dbus::Reply& reply) {
    if (!reply) return std::nullopt;
    sd_bus_message* message = reply.message.get();
    // (link index, address family, address bytes); link 0 is the service's own setting.
    if (sd_bus_message_enter_container(message, 'v', "a(iiay)") < 0 ||
        sd_bus_message_enter_container(message, 'a', "(iiay)") < 0) {
        return std::nullopt;
    }
    std::vector<system::NetworkAddress> servers;
    // The loop stops at the end of the array, where entering returns 0, and also when entering
    // fails, keeping the servers gathered so far.
    while (sd_bus_message_enter_container(message, 'r', "iiay") > 0) {
        int link = 0;
        int family = 0;
        const void* bytes = nullptr;
        size_t size = 0;
        if (sd_bus_message_read(message, "ii", &link, &family) < 0 ||
            sd_bus_message_read_array(message, 'y', &bytes, &size) < 0 ||
            sd_bus_message_exit_container(message) < 0) {
            // A record that cannot be read or left discards the whole list, not only that record.
            return std::nullopt;
        }
        const auto address = addressOf(family, bytes, size);
        // The same server listed for link 0 and for link 3 is added only the first time.
        if (address && std::find(servers.begin(), servers.end(), *address) == servers.end()) {
            servers.push_back(*address);
        }
    }
    return servers;
}

}  // namespace platform::host
