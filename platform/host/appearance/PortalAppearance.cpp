#include "platform/host/appearance/PortalAppearance.h"

#include <cstring>
#include <optional>

#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"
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

std::optional<std::uint32_t> readSchemeNow(sd_bus* bus) {
    for (const char* method : {"ReadOne", "Read"}) {
        const dbus::Reply reply = dbus::callMethod(bus, dbus::kDesktopPortal, dbus::kDesktopPortalPath, kSettings,
                                                   method, "ss", kNamespace, kKey);
        if (reply) return readScheme(reply.message.get());
    }
    return std::nullopt;
}

}  // namespace

void followPortalColorScheme(dbus::BusConnections& bus, PortalSchemeReport report) {
    RunLoop& loop = bus.mainLoop();
    const auto tell = [&loop, report](std::optional<std::uint32_t> scheme) {
        loop.post([report, scheme] { report(scheme); });
    };
    if (!bus.connected(dbus::BusKind::Session)) {
        tell(std::nullopt);
        return;
    }
    bus.subscribe(dbus::BusKind::Session, "", dbus::kDesktopPortalPath, kSettings, "SettingChanged",
                  [tell](sd_bus_message* signal) {
                      const char* space = nullptr;
                      const char* key = nullptr;
                      if (sd_bus_message_read(signal, "ss", &space, &key) < 0 || !space || !key) return;
                      if (std::strcmp(space, kNamespace) != 0 || std::strcmp(key, kKey) != 0) return;
                      if (const auto scheme = readScheme(signal)) tell(scheme);
                  });
    bus.post(dbus::BusKind::Session, [tell](sd_bus* connection) { tell(readSchemeNow(connection)); });
}

}  // namespace platform::host
