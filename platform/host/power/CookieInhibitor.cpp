/*
 * Describes an inhibitor service on the session bus by its name, path, interface and release
 * method, with factories for three desktop services. inhibit calls Inhibit and hands the returned
 * cookie, or nothing, to a callback; uninhibit passes that cookie to the release method. Only the
 * session manager carries flags, which change the call from two strings to string, number, string,
 * number.
 */
#include "platform/host/power/CookieInhibitor.h"

#include "platform/host/dbus/BusCalls.h"
#include "platform/host/logind/Logind.h"

namespace platform::host {

CookieInhibitor CookieInhibitor::gnomeSessionManager(std::uint32_t flags) {
    // The release method is spelled Uninhibit here, UnInhibit in the other two.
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

bool CookieInhibitor::answers(dbus::BusConnections& bus) const {
    return dbus::hasOwner(bus, dbus::BusKind::Session, service);
}

void CookieInhibitor::inhibit(dbus::BusConnections& bus, std::string_view reason,
                              std::function<void(std::optional<std::uint32_t>)> taken) const {
    dbus::MethodCall call{service, path, interface, "Inhibit",
                          [flags = flags, reason = std::string(reason)](sd_bus_message* message) {
                              // With flags: who, a zero, the reason, then the flags; without: who
                              // and the reason only.
                              return flags ? sd_bus_message_append(message, "susu", logind::kWho, 0u, reason.c_str(),
                                                                   *flags)
                                           : sd_bus_message_append(message, "ss", logind::kWho, reason.c_str());
                          }};
    bus.send<std::optional<std::uint32_t>>(
        dbus::BusKind::Session, std::move(call),
        [](const dbus::Reply& reply) -> std::optional<std::uint32_t> {
            std::uint32_t cookie = 0;
            // No reply or one without a number gives nullopt, which taken receives in place of a
            // cookie.
            if (!reply || sd_bus_message_read(reply.message.get(), "u", &cookie) < 0) return std::nullopt;
            return cookie;
        },
        std::move(taken));
}

void CookieInhibitor::uninhibit(dbus::BusConnections& bus, std::uint32_t cookie) const {
    // Sent without waiting for an answer; the cookie is the one inhibit's callback got.
    bus.send(dbus::BusKind::Session, {service, path, interface, release, [cookie](sd_bus_message* message) {
                                          return sd_bus_message_append(message, "u", cookie);
                                      }});
}

}  // namespace platform::host
