#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Reads of another object's properties, for work posted to the bus. Each
// answers nullopt when the property cannot be read or has another type.
namespace platform::host::dbus {

std::optional<std::string> readStringProperty(sd_bus* bus, const char* destination, const char* path,
                                              const char* interface, const char* property);
std::optional<std::string> readObjectPathProperty(sd_bus* bus, const char* destination, const char* path,
                                                  const char* interface, const char* property);
std::optional<std::vector<std::string>> readObjectPathsProperty(sd_bus* bus, const char* destination,
                                                                const char* path, const char* interface,
                                                                const char* property);
std::optional<std::uint32_t> readUInt32Property(sd_bus* bus, const char* destination, const char* path,
                                                const char* interface, const char* property);
// An array of bytes ("ay") as text, as it came.
std::optional<std::string> readBytesProperty(sd_bus* bus, const char* destination, const char* path,
                                             const char* interface, const char* property);

// For a PropertiesChanged signal: the interface it is about and the names of
// the properties it says changed (invalidated ones included).
struct ChangedProperties {
    std::string interface;
    std::vector<std::string> names;
};
std::optional<ChangedProperties> changedPropertyNames(sd_bus_message* signal);

}  // namespace platform::host::dbus
