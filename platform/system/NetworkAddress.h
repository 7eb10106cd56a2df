#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

enum class AddressFamily { IPv4, IPv6, Other };

// An IP address as the system hands it out: its family and its bytes in
// network order (an IPv4 address uses the first four).
struct NetworkAddress {
    AddressFamily family = AddressFamily::Other;
    std::array<std::uint8_t, 16> bytes{};

    // The address written as dotted IPv4 or IPv6 text; nullopt for other text.
    static std::optional<NetworkAddress> parse(std::string_view text);
    // Numeric text as the system's converter writes it (IPv6 in lower-case,
    // compressed); nullopt for another family.
    std::optional<std::string> text() const;

    bool operator==(const NetworkAddress&) const = default;
};

}  // namespace platform::system
