#include "platform/host/dbus/PropertyReads.h"

#include <cstdint>
#include <cstdlib>

#include "platform/host/dbus/BusConnections.h"

namespace platform::host::dbus {

std::optional<std::uint32_t> readUInt32Property(sd_bus* bus, const char* destination, const char* path,
                                                const char* interface, const char* property) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::uint32_t value = 0;
    const int read = sd_bus_get_property_trivial(bus, destination, path, interface, property, &error, 'u', &value);
    sd_bus_error_free(&error);
    if (read < 0) return std::nullopt;
    return value;
}

std::optional<ChangedProperties> changedPropertyNames(sd_bus_message* signal) {
    const char* interface = nullptr;
    if (sd_bus_message_read(signal, "s", &interface) < 0 || !interface) return std::nullopt;
    ChangedProperties changed{interface, {}};
    if (sd_bus_message_enter_container(signal, 'a', "{sv}") < 0) return std::nullopt;
    while (sd_bus_message_enter_container(signal, 'e', "sv") > 0) {
        const char* name = nullptr;
        if (sd_bus_message_read(signal, "s", &name) < 0 || !name) return std::nullopt;
        changed.names.emplace_back(name);
        if (sd_bus_message_skip(signal, "v") < 0 || sd_bus_message_exit_container(signal) < 0) return std::nullopt;
    }
    if (sd_bus_message_exit_container(signal) < 0) return std::nullopt;
    char** invalidated = nullptr;
    if (sd_bus_message_read_strv(signal, &invalidated) >= 0) {
        for (char** each = invalidated; each && *each; ++each) {
            changed.names.emplace_back(*each);
            free(*each);
        }
        free(invalidated);
    }
    return changed;
}

}  // namespace platform::host::dbus
