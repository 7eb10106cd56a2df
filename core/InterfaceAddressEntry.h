#pragma once

#include <string>

#include "platform/foundation/Value.h"

// One address of a network interface as the probes report it: "Interface" is
// the interface name with "/ipv4" or "/ipv6", "Address" the numeric text.
struct InterfaceAddressEntry {
    std::string interface;
    std::string address;

    // The key-value record {"Interface", "Address"} the trigger records store.
    platform::Value toValue() const {
        return platform::Value::dictionary({{"Interface", interface}, {"Address", address}});
    }

    bool operator==(const InterfaceAddressEntry&) const = default;
};
