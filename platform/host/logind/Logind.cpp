#include "platform/host/logind/Logind.h"

#include <unistd.h>

#include "platform/host/dbus/BusCalls.h"

namespace platform::host::logind {

Inhibitor inhibit(dbus::BusThread& bus, std::string_view what, std::string_view why, std::string_view mode) {
    const auto taken = bus.call<Inhibitor>(dbus::BusKind::System, [what = std::string(what), why = std::string(why),
                                                                   mode = std::string(mode)](sd_bus* connection) {
        Inhibitor result;
        const auto reply = dbus::callMethod(connection, kService, kPath, kManager, "Inhibit", "ssss", what.c_str(),
                                            kWho, why.c_str(), mode.c_str());
        if (!reply) {
            result.error = reply.error;
        } else if ((result.fd = dbus::takeFileDescriptor(reply.message.get())) < 0) {
            result.error = "no descriptor in the answer";
        }
        return std::optional<Inhibitor>(std::move(result));
    }, [](Inhibitor& late) {
        // Nobody waits for this lock any more: it must not be held.
        if (late.fd >= 0) ::close(late.fd);
    });
    return taken.value_or(Inhibitor{-1, "no answer in time"});
}

std::optional<std::vector<InhibitorEntry>> listInhibitors(dbus::BusThread& bus) {
    return bus.call<std::vector<InhibitorEntry>>(
        dbus::BusKind::System, [](sd_bus* connection) -> std::optional<std::vector<InhibitorEntry>> {
            const auto reply = dbus::callMethod(connection, kService, kPath, kManager, "ListInhibitors");
            if (!reply) return std::nullopt;
            sd_bus_message* message = reply.message.get();
            if (sd_bus_message_enter_container(message, 'a', "(ssssuu)") < 0) return std::nullopt;
            std::vector<InhibitorEntry> entries;
            const char *what, *who, *why, *mode;
            std::uint32_t uid, pid;
            while (sd_bus_message_read(message, "(ssssuu)", &what, &who, &why, &mode, &uid, &pid) > 0) {
                entries.push_back({what, who, why, mode, uid, pid});
            }
            return entries;
        });
}

bool available(dbus::BusThread& bus) {
    return bus.call<bool>(dbus::BusKind::System, [](sd_bus* connection) {
                  return std::optional<bool>(dbus::hasOwner(connection, kService));
              }).value_or(false);
}

}  // namespace platform::host::logind
