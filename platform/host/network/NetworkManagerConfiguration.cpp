/*
 * Reports the primary service and its names from the facts the shared network manager state last
 * read: an activated VPN takes precedence over the primary connection.
 */
#include "platform/host/network/NetworkManagerConfiguration.h"

namespace platform::host {

std::optional<std::string> NetworkManagerConfiguration::primaryService() const {
    const NetworkManagerFacts& facts = state_->facts();
    if (!facts.vpnConnections.empty()) {
        const VpnConnection& vpn = facts.vpnConnections.front();
        // Only the first VPN is reported; when its name is empty, its identifier is returned in
        // its place.
        return vpn.name.empty() ? vpn.uuid : vpn.name;
    }
    return facts.primaryConnection;
}

std::vector<std::string> NetworkManagerConfiguration::primaryServiceNames() const {
    const NetworkManagerFacts& facts = state_->facts();
    if (facts.vpnConnections.empty()) {
        return facts.primaryConnection ? std::vector<std::string>{*facts.primaryConnection} : std::vector<std::string>{};
    }
    std::vector<std::string> names;
    for (const VpnConnection& vpn : facts.vpnConnections) {
        // Each VPN adds up to two entries, its name first and then its identifier, and empty ones
        // are skipped: a VPN with name "Work" and no identifier adds only "Work".
        for (const std::string* name : {&vpn.name, &vpn.uuid}) {
            if (!name->empty()) names.push_back(*name);
        }
    }
    return names;
}

}  // namespace platform::host
