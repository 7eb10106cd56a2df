/*
 * Finds the portal back ends that offer an interface and watches their names, in three
 * asynchronous stages. First ListNames, filtered by prefix. Then one Introspect per back end at
 * the portal path. Then one owner watch per back end that offers the interface. The left callback
 * lives in the returned shared_ptr. Every stage holds only a weak_ptr and stops once it has
 * expired.
 */
#include "platform/host/dbus/PortalBackEnds.h"

#include <string_view>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/DesktopPortal.h"

namespace platform::host::dbus {

namespace {

constexpr std::string_view kBackEndPrefix = "org.freedesktop.impl.portal.desktop.";

std::vector<std::string> runningBackEnds(const Reply& reply) {
    std::vector<std::string> backEnds;
    sd_bus_message* message = reply.message.get();
    // A missing reply, or one that is not an array of strings, gives an empty list, so nothing is
    // followed.
    if (!message || sd_bus_message_enter_container(message, 'a', "s") < 0) return backEnds;
    const char* name = nullptr;
    while (sd_bus_message_read(message, "s", &name) > 0) {
        if (std::string_view(name).starts_with(kBackEndPrefix)) backEnds.emplace_back(name);
    }
    return backEnds;
}

bool introspectionOffers(const Reply& reply, const std::string& interface) {
    const char* xml = nullptr;
    if (!reply || sd_bus_message_read(reply.message.get(), "s", &xml) < 0 || !xml) return false;
    // A plain text search of the XML for the opening tag. The closing quote is part of the search,
    // so a name that is only a prefix of another interface's name does not match.
    return std::string_view(xml).find("<interface name=\"" + interface + "\"") != std::string_view::npos;
}

}  // namespace

std::shared_ptr<void> followPortalBackEnds(BusConnections& bus, const char* implInterface,
                                           std::function<void(const std::string& name)> left) {
    using Left = std::function<void(const std::string&)>;
    auto held = std::make_shared<Left>(std::move(left));
    const std::weak_ptr<Left> weak = held;
    bus.send<std::vector<std::string>>(
        BusKind::Session, {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames", {}},
        runningBackEnds, [&bus, weak, interface = std::string(implInterface)](const std::vector<std::string>& names) {
            for (const auto& name : names) {
                // Checked before each send, so a token dropped while the list was on its way stops
                // the remaining Introspect calls.
                if (weak.expired()) return;
                bus.send<bool>(
                    BusKind::Session,
                    {name, kDesktopPortalPath, "org.freedesktop.DBus.Introspectable", "Introspect", {}},
                    [interface](const Reply& reply) { return introspectionOffers(reply, interface); },
                    [&bus, weak, name](bool offers) {
                        if (!offers || weak.expired()) return;
                        bus.watchNameOwner(BusKind::Session, name, [&bus, weak, name](sd_bus_message* signal) {
                            const char *changed = nullptr, *before = nullptr, *after = nullptr;
                            // An empty old owner means the name was just taken, not lost. Only a
                            // name that had an owner reports left, both when it stops and when it
                            // changes hands.
                            if (sd_bus_message_read(signal, "sss", &changed, &before, &after) < 0 || !before ||
                                *before == '\0') {
                                return;
                            }
                            bus.mainLoop().post([weak, name] {
                                if (const auto run = weak.lock()) (*run)(name);
                            });
                        });
                    });
            }
        });
    // The token is returned before any answer arrives. Dropping it early ends the chain at its
    // next weak check.
    return held;
}

}  // namespace platform::host::dbus
