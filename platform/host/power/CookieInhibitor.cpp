#include "platform/host/power/CookieInhibitor.h"

#include "platform/host/dbus/BusCalls.h"
#include "platform/host/logind/Logind.h"

namespace platform::host {

CookieInhibitor CookieInhibitor::gnomeSessionManager(std::uint32_t flags) {
    return {"the desktop's session manager", "org.gnome.SessionManager", "/org/gnome/SessionManager",
            "org.gnome.SessionManager", "Uninhibit", flags};
}

CookieInhibitor CookieInhibitor::kdePowerManagement() {
    return {"the desktop's power manager", "org.freedesktop.PowerManagement",
            "/org/freedesktop/PowerManagement/Inhibit", "org.freedesktop.PowerManagement.Inhibit", "UnInhibit",
            std::nullopt};
}

CookieInhibitor CookieInhibitor::screenSaver() {
    return {"the desktop's screen saver", "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
            "org.freedesktop.ScreenSaver", "UnInhibit", std::nullopt};
}

bool CookieInhibitor::answers(dbus::BusThread& bus) const {
    return bus.call<bool>(dbus::BusKind::Session, [service = service](sd_bus* connection) {
                  return std::optional<bool>(dbus::hasOwner(connection, service));
              }).value_or(false);
}

std::optional<std::uint32_t> CookieInhibitor::inhibit(dbus::BusThread& bus, std::string_view reason) const {
    return bus.call<std::uint32_t>(
        dbus::BusKind::Session,
        [self = *this, reason = std::string(reason)](sd_bus* connection) -> std::optional<std::uint32_t> {
            const auto reply =
                self.flags ? dbus::callMethod(connection, self.service, self.path, self.interface, "Inhibit", "susu",
                                              logind::kWho, 0u, reason.c_str(), *self.flags)
                           : dbus::callMethod(connection, self.service, self.path, self.interface, "Inhibit", "ss",
                                              logind::kWho, reason.c_str());
            std::uint32_t cookie = 0;
            if (!reply || sd_bus_message_read(reply.message.get(), "u", &cookie) < 0) return std::nullopt;
            return cookie;
        },
        [self = *this, bus = &bus](std::uint32_t& late) {
            // Nobody waits for this inhibition any more: give it back at once.
            bus->post(dbus::BusKind::Session, [self, late](sd_bus* connection) {
                dbus::callMethod(connection, self.service, self.path, self.interface, self.release, "u", late);
            });
        });
}

void CookieInhibitor::uninhibit(dbus::BusThread& bus, std::uint32_t cookie) const {
    bus.post(dbus::BusKind::Session, [self = *this, cookie](sd_bus* connection) {
        dbus::callMethod(connection, self.service, self.path, self.interface, self.release, "u", cookie);
    });
}

}  // namespace platform::host
