#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/NetworkAddress.h"

namespace platform::host {

// Readers of the kernel's routing table and of the resolver's configuration
// file, texts from outside: every line is taken apart defensively.

// The resolver reads no more servers than this.
constexpr std::size_t kMaxResolverNameServers = 3;

// The interface of the default IPv4 route with the lowest metric, from the
// text of /proc/net/route.
std::optional<std::string> defaultRouteInterface(std::string_view routeTable);
// The "nameserver" lines of a resolv.conf text, at most as many as the
// resolver uses; an IPv6 server's scope ("%eth0") left out.
std::vector<system::NetworkAddress> resolverNameServers(std::string_view resolvConf);

}  // namespace platform::host
