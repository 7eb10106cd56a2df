/*
 * Builds Properties.Get calls and reads their replies. Each reader enters the reply's variant with
 * the signature it expects and answers empty when either step fails. The blocking readers send the
 * call with callNow and pass its message through the same readers. changedPropertyNames reads a
 * PropertiesChanged body in order: the interface string, then the a{sv} of changed values
 * (skipping the values), then the array of invalidated names.
 */
#include "platform/host/dbus/PropertyReads.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/host/dbus/BusCalls.h"

namespace platform::host::dbus {

namespace {

bool enterVariant(sd_bus_message* reply, const char* type) {
    // A null reply counts as unreadable and is never handed to sd-bus.
    return reply != nullptr && sd_bus_message_enter_container(reply, 'v', type) >= 0;
}

}  // namespace

MethodCall propertyGet(const char* destination, std::string path, const char* interface, const char* property) {
    return {destination, std::move(path), "org.freedesktop.DBus.Properties", "Get",
            [interface, property](sd_bus_message* call) { return sd_bus_message_append(call, "ss", interface, property); }};
}

std::optional<std::string> getReplyText(sd_bus_message* reply, char type) {
    // The type doubles as the variant's signature: 's' gives "s", 'o' gives "o".
    const char signature[2] = {type, '\0'};
    const char* text = nullptr;
    if (!enterVariant(reply, signature) || sd_bus_message_read_basic(reply, type, &text) < 0 || text == nullptr) {
        return std::nullopt;
    }
    return std::string(text);
}

std::vector<std::string> getReplyPaths(sd_bus_message* reply) {
    std::vector<std::string> result;
    char** paths = nullptr;
    // read_strv returns an allocated array of allocated strings. Each string is freed after it is
    // copied, and then the array is freed.
    if (!enterVariant(reply, "ao") || sd_bus_message_read_strv(reply, &paths) < 0) return result;
    for (char** each = paths; each && *each; ++each) {
        result.emplace_back(*each);
        free(*each);
    }
    free(paths);
    return result;
}

std::optional<std::uint32_t> getReplyUInt32(sd_bus_message* reply) {
    std::uint32_t value = 0;
    if (!enterVariant(reply, "u") || sd_bus_message_read_basic(reply, 'u', &value) < 0) return std::nullopt;
    return value;
}

std::optional<bool> getReplyBool(sd_bus_message* reply) {
    int value = 0;
    if (!enterVariant(reply, "b") || sd_bus_message_read_basic(reply, 'b', &value) < 0) return std::nullopt;
    // A D-Bus boolean is read into an int, and any nonzero value counts as true.
    return value != 0;
}

std::optional<std::string> getReplyBytes(sd_bus_message* reply) {
    const void* bytes = nullptr;
    size_t size = 0;
    if (!enterVariant(reply, "ay") || sd_bus_message_read_array(reply, 'y', &bytes, &size) < 0) return std::nullopt;
    // The size is passed along with the pointer, so embedded zero bytes are kept in the string.
    return std::string(static_cast<const char*>(bytes), size);
}

std::optional<bool> readBoolProperty(sd_bus* bus, const char* destination, const char* path, const char* interface,
                                     const char* property) {
    return getReplyBool(callNow(bus, propertyGet(destination, path, interface, property)).message.get());
}

std::optional<std::uint32_t> readUInt32Property(sd_bus* bus, const char* destination, const char* path,
                                                const char* interface, const char* property) {
    return getReplyUInt32(callNow(bus, propertyGet(destination, path, interface, property)).message.get());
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
    // The invalidated list is read last, and failing to read it is not an error. The names already
    // gathered are still returned.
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
