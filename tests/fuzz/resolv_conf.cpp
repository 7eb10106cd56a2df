// The resolver's configuration file (/etc/resolv.conf and the resolving
// service's own), as read for the name servers; the same text as the
// kernel's routing table, as read for the primary interface.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/host/network/NetworkTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (platform::host::resolverNameServers(text).size() > platform::host::kMaxResolverNameServers) std::abort();
    platform::host::defaultRouteInterface(text);
    return 0;
}
