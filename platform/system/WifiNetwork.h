#pragma once

#include <optional>
#include <string>

namespace platform::system {

// The answer of a Wi-Fi query.
struct WifiNetworkName {
    // The Wi-Fi facility itself failed (as opposed to having nothing to say).
    bool queryFailed = false;
    // nullopt without a Wi-Fi interface or without a joined network.
    std::optional<std::string> name;

    bool operator==(const WifiNetworkName&) const = default;
};

class WifiNetwork {
public:
    virtual ~WifiNetwork() = default;

    // The name of the Wi-Fi network the machine has joined.
    virtual WifiNetworkName currentNetworkName() const = 0;
};

}  // namespace platform::system
