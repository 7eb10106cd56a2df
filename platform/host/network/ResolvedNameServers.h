#pragma once

#include <systemd/sd-bus.h>

#include <optional>
#include <vector>

#include "platform/system/NetworkAddress.h"

namespace platform::host {

// The name servers the system's resolving service asks (its own and each
// link's, in its order, each once), read on the bus thread; nullopt when that
// service does not answer. The resolver file then names only the service's
// local stub, which says nothing of the network.
std::optional<std::vector<system::NetworkAddress>> readResolvedNameServers(sd_bus* bus);

}  // namespace platform::host
