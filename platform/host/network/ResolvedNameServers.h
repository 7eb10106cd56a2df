#pragma once

#include <systemd/sd-bus.h>

#include <optional>
#include <vector>

#include "platform/host/dbus/BusThread.h"
#include "platform/system/NetworkAddress.h"

namespace platform::host {

// The name servers the system's resolving service asks (its own and each
// link's, in its order, each once): the call that asks for them, and what its
// answer says; nullopt when that service does not answer. The resolver file
// then names only the service's local stub, which says nothing of the network.
dbus::MethodCall resolvedNameServersCall();
std::optional<std::vector<system::NetworkAddress>> resolvedNameServers(const dbus::Reply& reply);

}  // namespace platform::host
