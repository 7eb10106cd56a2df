#include "platform/host/appearance/PortalAppearance.h"

#include <cstring>
#include <optional>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/DesktopPortal.h"

namespace platform::host {

namespace {

constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";

// The colour scheme at the message's position: a variant holding the number,
// or (from portals older than ReadOne) a variant holding that variant.
std::optional<std::uint32_t> readScheme(sd_bus_message* message) {
    char type = 0;
    const char* contents = nullptr;
    if (sd_bus_message_peek_type(message, &type, &contents) <= 0 || type != SD_BUS_TYPE_VARIANT || !contents) {
        return std::nullopt;
    }
    if (std::strcmp(contents, "v") == 0) {
        if (sd_bus_message_enter_container(message, SD_BUS_TYPE_VARIANT, "v") < 0) return std::nullopt;
        return readScheme(message);
    }
    std::uint32_t scheme = 0;
    if (std::strcmp(contents, "u") != 0 || sd_bus_message_read(message, "v", "u", &scheme) < 0) return std::nullopt;
    return scheme;
}

dbus::MethodCall readSchemeCall(const char* method) {
    return {dbus::kDesktopPortal, dbus::kDesktopPortalPath, kSettings, method,
            [](sd_bus_message* message) { return sd_bus_message_append(message, "ss", kNamespace, kKey); }};
}

// Whether the portal answered the read, and the scheme it answered.
using SchemeAnswer = std::pair<bool, std::optional<std::uint32_t>>;

SchemeAnswer schemeAnswer(const dbus::Reply& reply) {
    if (!reply) return {false, std::nullopt};
    return {true, readScheme(reply.message.get())};
}

// Asks with ReadOne, and with the older Read where ReadOne gets no answer.
void readSchemeNow(dbus::BusConnections& bus, PortalSchemeReport report) {
    bus.send<SchemeAnswer>(dbus::BusKind::Session, readSchemeCall("ReadOne"), schemeAnswer,
                           [&bus, report](SchemeAnswer answer) {
                               if (answer.first) {
                                   report(answer.second);
                                   return;
                               }
                               bus.send<SchemeAnswer>(dbus::BusKind::Session, readSchemeCall("Read"), schemeAnswer,
                                                      [report](SchemeAnswer older) { report(older.second); });
                           });
}

}  // namespace

void followPortalColorScheme(dbus::BusConnections& bus, PortalSchemeReport report) {
    // A late session bus is asked once it answers: the read and the match wait for it.
    if (!bus.connected(dbus::BusKind::Session) && !bus.connecting(dbus::BusKind::Session)) {
        bus.mainLoop().post([report] { report(std::nullopt); });
        return;
    }
    bus.subscribe(dbus::BusKind::Session, dbus::kDesktopPortal, dbus::kDesktopPortalPath, kSettings, "SettingChanged",
                  [report](sd_bus_message* signal) {
                      const char* space = nullptr;
                      const char* key = nullptr;
                      if (sd_bus_message_read(signal, "ss", &space, &key) < 0 || !space || !key) return;
                      if (std::strcmp(space, kNamespace) != 0 || std::strcmp(key, kKey) != 0) return;
                      if (const auto scheme = readScheme(signal)) report(scheme);
                  });
    readSchemeNow(bus, report);
}

}  // namespace platform::host
