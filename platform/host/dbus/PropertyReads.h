#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A read of another object's property, waiting for it (answers nullopt when
// it cannot be read or has another type), and what a change signal says.
namespace platform::host::dbus {

std::optional<std::uint32_t> readUInt32Property(sd_bus* bus, const char* destination, const char* path,
                                                const char* interface, const char* property);

// For a PropertiesChanged signal: the interface it is about and the names of
// the properties it says changed (invalidated ones included).
struct ChangedProperties {
    std::string interface;
    std::vector<std::string> names;
};
std::optional<ChangedProperties> changedPropertyNames(sd_bus_message* signal);

}  // namespace platform::host::dbus
