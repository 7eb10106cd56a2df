#include "platform/host/panel/PanelPresence.h"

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
    // Only the watcher's own signals and its own name's changes reach us: the
    // clients that come and go on the bus all day wake nothing.
    for (const char* member : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        bus.subscribe(dbus::BusKind::Session, PanelBusObjects::kWatcher, "", PanelBusObjects::kWatcher, member,
                      askAgain);
    }
    bus.watchNameOwner(dbus::BusKind::Session, PanelBusObjects::kWatcher, askAgain);
    askWhetherShown(shared_);
}

PanelPresence::~PanelPresence() { shared_->alive = false; }

}  // namespace platform::host::panel
