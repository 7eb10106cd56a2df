#pragma once

#include <string_view>

namespace platform::system {

// Posted on the local centre, on the main thread, when the network's
// reachability changes (an interface, an address or the route changed).
inline constexpr std::string_view kReachabilityChangedNotification = "NetworkReachabilityChanged";

}  // namespace platform::system
