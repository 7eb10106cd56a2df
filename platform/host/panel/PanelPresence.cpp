#include "platform/host/panel/PanelPresence.h"

#include <optional>
#include <string_view>

#include "platform/host/dbus/PropertyReads.h"
#include "platform/host/panel/PanelBusObjects.h"

namespace platform::host::panel {

struct PanelPresence::Shared {
    dbus::BusConnections& bus;
    ui::StatusBar& bar;
    bool alive = true;
};

namespace {

void askWhetherShown(const std::shared_ptr<PanelPresence::Shared>& shared) {
    // No watcher answers with an error: no panel then.
    shared->bus.send<bool>(
        dbus::BusKind::Session,
        dbus::propertyGet(PanelBusObjects::kWatcher, "/StatusNotifierWatcher", PanelBusObjects::kWatcher,
                          "IsStatusNotifierHostRegistered"),
        [](const dbus::Reply& reply) { return reply && dbus::getReplyBool(reply.message.get()).value_or(false); },
        [weak = std::weak_ptr<PanelPresence::Shared>(shared)](bool shown) {
            const auto alive = weak.lock();
            if (alive && alive->alive) alive->bar.setShown(shown);
        });
}

}  // namespace

PanelPresence::PanelPresence(dbus::BusConnections& bus, ui::StatusBar& bar)
    : shared_(std::make_shared<Shared>(Shared{bus, bar})) {
    const std::weak_ptr<Shared> weak = shared_;
    const auto askAgain = [weak](sd_bus_message*) {
        if (const auto shared = weak.lock(); shared && shared->alive) askWhetherShown(shared);
    };
    for (const char* member : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        bus.subscribe(dbus::BusKind::Session, "", "", PanelBusObjects::kWatcher, member, askAgain);
    }
    bus.subscribe(dbus::BusKind::Session, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "NameOwnerChanged", [askAgain](sd_bus_message* signal) {
                      const char* name = nullptr;
                      if (sd_bus_message_read(signal, "s", &name) >= 0 &&
                          std::string_view(name) == PanelBusObjects::kWatcher) {
                          askAgain(signal);
                      }
                  });
    askWhetherShown(shared_);
}

PanelPresence::~PanelPresence() { shared_->alive = false; }

}  // namespace platform::host::panel
