#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/dbus/BusConnections.h"

// Reads of another object's properties (each answers nullopt when the
// property cannot be read or has another type), and what a change signal says.
namespace platform::host::dbus {

// A Properties.Get call, to send without waiting.
MethodCall propertyGet(const char* destination, std::string path, const char* interface, const char* property);
// The value in a Get call's reply (null when there is none).
std::optional<std::string> getReplyText(sd_bus_message* reply, char type);  // 's' or 'o'
std::vector<std::string> getReplyPaths(sd_bus_message* reply);               // empty when unreadable
std::optional<std::uint32_t> getReplyUInt32(sd_bus_message* reply);
std::optional<bool> getReplyBool(sd_bus_message* reply);
// An array of bytes ("ay") as text, as it came.
std::optional<std::string> getReplyBytes(sd_bus_message* reply);

// The same read, waiting for the answer.
std::optional<bool> readBoolProperty(sd_bus* bus, const char* destination, const char* path, const char* interface,
                                     const char* property);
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
