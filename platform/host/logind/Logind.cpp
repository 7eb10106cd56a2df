/*
 * Wraps logind's Manager methods on the system bus. inhibit sends Inhibit and turns the reply into
 * an Inhibitor holding either the passed descriptor or an error text. listInhibitors decodes the
 * ListInhibitors array into entries, and available says whether logind can be reached. Each
 * decoder runs on the reply, and its result goes to the caller's callback.
 */
#include "platform/host/logind/Logind.h"

#include <unistd.h>

#include "platform/host/dbus/BusCalls.h"

namespace platform::host::logind {

void inhibit(dbus::BusConnections& bus, std::string_view what, std::string_view why, std::string_view mode,
             std::function<void(Inhibitor)> taken) {
    // The argument writer captures owned copies of the string views because it is stored in the
    // call; who is always kWho, which is how the lid inhibitor tells its own locks from others.
    dbus::MethodCall call{kService, kPath, kManager, "Inhibit",
                          [what = std::string(what), why = std::string(why), mode = std::string(mode)](
                              sd_bus_message* message) {
                              return sd_bus_message_append(message, "ssss", what.c_str(), kWho, why.c_str(),
                                                           mode.c_str());
                          },
                          // A slow answer still brings the lock: a lock that is wanted is waited for.
                          dbus::AnswerWait::UntilAnswered};
    bus.send<Inhibitor>(
        dbus::BusKind::System, std::move(call),
        [](const dbus::Reply& reply) {
            Inhibitor result;
            if (!reply) {
                result.error = reply.error;
            } else if ((result.fd = dbus::takeFileDescriptor(reply.message.get())) < 0) {
                result.error = "no descriptor in the answer";
            }
            return result;
        },
        std::move(taken));
}

void listInhibitors(dbus::BusConnections& bus, std::function<void(std::optional<std::vector<InhibitorEntry>>)> listed) {
    bus.send<std::optional<std::vector<InhibitorEntry>>>(
        dbus::BusKind::System, {kService, kPath, kManager, "ListInhibitors", {}},
        [](const dbus::Reply& reply) -> std::optional<std::vector<InhibitorEntry>> {
            if (!reply) return std::nullopt;
            sd_bus_message* message = reply.message.get();
            // The reply is an array of (what, who, why, mode, uid, pid) structs; failing to enter
            // it counts the same as no answer.
            if (sd_bus_message_enter_container(message, 'a', "(ssssuu)") < 0) return std::nullopt;
            std::vector<InhibitorEntry> entries;
            const char *what, *who, *why, *mode;
            std::uint32_t uid, pid;
            // Reading stops at the array's end or at the first unreadable entry, keeping what was
            // read; the strings point into the message and are copied into the entry.
            while (sd_bus_message_read(message, "(ssssuu)", &what, &who, &why, &mode, &uid, &pid) > 0) {
                entries.push_back({what, who, why, mode, uid, pid});
            }
            return entries;
        },
        std::move(listed));
}

bool available(dbus::BusConnections& bus) {
    // logind counts as available while the system bus is still connecting, so locks asked for then
    // wait for it instead of being given up.
    return bus.connecting(dbus::BusKind::System) || dbus::hasOwner(bus, dbus::BusKind::System, kService);
}

}  // namespace platform::host::logind
