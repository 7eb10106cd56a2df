/*
 * Follows one Xfconf channel over the session bus. It reads every property with GetAllProperties,
 * decodes the reply into XfconfProperties and reports them. It reads them again when the service
 * signals a property changed or removed, and when the service's name returns to the bus. The
 * returned handle owns the state; the callbacks hold only a weak guard, so once the handle is
 * released, pending replies and signals do nothing.
 */
#include "platform/host/xfce/XfconfChannel.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/NameReturnWatch.h"
#include "platform/host/dbus/RereadOnChange.h"

namespace platform::host::xfce {

namespace {

constexpr const char* kXfconf = "org.xfce.Xfconf";
constexpr const char* kXfconfPath = "/org/xfce/Xfconf";

// Every numeric basic type becomes a double, and booleans become 1.0 or 0.0. Signed types are read
// at their width and reinterpreted, so an INT16 holding 0xFFFF gives -1. 64-bit values beyond 2^53
// lose precision. Any other type gives nothing.
std::optional<double> readNumber(sd_bus_message* message, char type) {
    switch (type) {
        case SD_BUS_TYPE_BOOLEAN: {
            int value = 0;
            if (sd_bus_message_read_basic(message, type, &value) < 0) return std::nullopt;
            return value != 0 ? 1.0 : 0.0;
        }
        case SD_BUS_TYPE_BYTE: {
            std::uint8_t value = 0;
            if (sd_bus_message_read_basic(message, type, &value) < 0) return std::nullopt;
            return value;
        }
        case SD_BUS_TYPE_INT16:
        case SD_BUS_TYPE_UINT16: {
            std::uint16_t value = 0;
            if (sd_bus_message_read_basic(message, type, &value) < 0) return std::nullopt;
            return type == SD_BUS_TYPE_INT16 ? static_cast<double>(static_cast<std::int16_t>(value)) : value;
        }
        case SD_BUS_TYPE_INT32:
        case SD_BUS_TYPE_UINT32: {
            std::uint32_t value = 0;
            if (sd_bus_message_read_basic(message, type, &value) < 0) return std::nullopt;
            return type == SD_BUS_TYPE_INT32 ? static_cast<double>(static_cast<std::int32_t>(value)) : value;
        }
        case SD_BUS_TYPE_INT64:
        case SD_BUS_TYPE_UINT64: {
            std::uint64_t value = 0;
            if (sd_bus_message_read_basic(message, type, &value) < 0) return std::nullopt;
            return type == SD_BUS_TYPE_INT64 ? static_cast<double>(static_cast<std::int64_t>(value))
                                             : static_cast<double>(value);
        }
        case SD_BUS_TYPE_DOUBLE: {
            double value = 0;
            if (sd_bus_message_read_basic(message, type, &value) < 0) return std::nullopt;
            return value;
        }
        default:
            return std::nullopt;
    }
}

// The value in the variant at the message's position, which is read past
// whatever it holds; nothing for a kind of value the panel never keeps.
std::optional<XfconfValue> readValue(sd_bus_message* message) {
    const char* contents = nullptr;
    // Something other than a variant at this position, including the container's end, gives
    // nothing.
    if (sd_bus_message_enter_container(message, SD_BUS_TYPE_VARIANT, nullptr) <= 0) return std::nullopt;
    char type = 0;
    std::optional<XfconfValue> value;
    // Peeking reads the type and its contents without consuming the value.
    if (sd_bus_message_peek_type(message, &type, &contents) > 0) {
        if (type == SD_BUS_TYPE_STRING) {
            const char* text = nullptr;
            if (sd_bus_message_read_basic(message, type, &text) >= 0 && text != nullptr) value = XfconfValue{text, {}};
        } else if (type == SD_BUS_TYPE_ARRAY && contents != nullptr && std::strcmp(contents, "v") == 0) {
            value = XfconfValue{};
            if (sd_bus_message_enter_container(message, SD_BUS_TYPE_ARRAY, "v") > 0) {
                while (const auto element = readValue(message)) {
                    value->numbers.insert(value->numbers.end(), element->numbers.begin(), element->numbers.end());
                }
                sd_bus_message_exit_container(message);
            }
        } else if (const auto number = readNumber(message, type)) {
            value = XfconfValue{{}, {*number}};
        }
    }
    // A value left unread is skipped, so the exit finds the variant's end.
    if (!value) sd_bus_message_skip(message, nullptr);
    sd_bus_message_exit_container(message);
    return value;
}

XfconfProperties readProperties(const dbus::Reply& reply) {
    XfconfProperties properties;
    sd_bus_message* message = reply ? reply.message.get() : nullptr;
    // A failed reply, or a body that is not a{sv}, gives an empty map.
    if (message == nullptr || sd_bus_message_enter_container(message, SD_BUS_TYPE_ARRAY, "{sv}") <= 0) return properties;
    while (sd_bus_message_enter_container(message, SD_BUS_TYPE_DICT_ENTRY, "sv") > 0) {
        const char* name = nullptr;
        // A name that cannot be read ends the walk and keeps what was read so far.
        if (sd_bus_message_read_basic(message, SD_BUS_TYPE_STRING, &name) < 0 || name == nullptr) break;
        // Values of kinds not decoded are left out. A name that appears twice keeps its last
        // value.
        if (auto value = readValue(message)) properties[name] = std::move(*value);
        sd_bus_message_exit_container(message);
    }
    return properties;
}

}  // namespace

std::shared_ptr<void> followXfconfChannel(dbus::BusConnections& bus, std::string channel,
                                          std::function<void(const XfconfProperties&)> report) {
    // Holds the reread function and the name-watch handle. The callbacks capture only the weak
    // guard, so they do not keep this alive.
    struct Following {
        std::function<void()> changed;
        std::shared_ptr<void> restarts;
    };
    auto following = std::make_shared<Following>();
    std::weak_ptr<Following> guard = following;
    following->changed = dbus::rereadOnChange([&bus, channel, report, guard](std::function<void()> done) {
        dbus::MethodCall call{kXfconf, kXfconfPath, kXfconf, "GetAllProperties", [channel](sd_bus_message* message) {
                                  // Asks for every property of the channel from the root path "/".
                                  return sd_bus_message_append(message, "ss", channel.c_str(), "/");
                              }};
        bus.send<XfconfProperties>(dbus::BusKind::Session, std::move(call), readProperties,
                                   [report, guard, done](const XfconfProperties& properties) {
                                       // A reply arriving after the handle is released is dropped:
                                       // neither report nor done is called.
                                       if (guard.expired()) return;
                                       report(properties);
                                       done();
                                   });
    });
    // The same reread serves both signals. It does nothing once the guard has expired.
    const auto changed = [guard](sd_bus_message*) {
        if (const auto alive = guard.lock()) alive->changed();
    };
    for (const char* member : {"PropertyChanged", "PropertyRemoved"}) {
        bus.subscribe(dbus::BusKind::Session, kXfconf, kXfconfPath, kXfconf, member, channel, changed);
    }
    // When the service comes back on the bus, the properties are read again.
    following->restarts = dbus::followNameReturns(bus, dbus::BusKind::Session, kXfconf, [guard] {
        if (const auto alive = guard.lock()) alive->changed();
    });
    // The first read starts before the handle is returned.
    following->changed();
    return following;
}

}  // namespace platform::host::xfce
