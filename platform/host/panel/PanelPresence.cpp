#include "platform/host/panel/PanelPresence.h"

#include <cstdint>

#include "platform/host/dbus/PropertyReads.h"
#include "platform/host/panel/PanelBusObjects.h"

namespace platform::host::panel {

struct PanelPresence::Shared {
    dbus::BusConnections& bus;
    ui::StatusBar& bar;
    bool alive = true;
    uint64_t asked = 0;  // the question whose answer counts: the last one
};

namespace {

void askWhetherShown(const std::shared_ptr<PanelPresence::Shared>& shared) {
    // A watcher that has just come may be slow to answer (a shell starting
    // up): its answer is waited for however late it comes, and only the
    // answer to the last question counts. No watcher answers with an error:
    // no panel then.
    auto call = dbus::propertyGet(PanelBusObjects::kWatcher, "/StatusNotifierWatcher", PanelBusObjects::kWatcher,
                                  "IsStatusNotifierHostRegistered");
    call.wait = dbus::AnswerWait::UntilAnswered;
    shared->bus.send<bool>(
        dbus::BusKind::Session, std::move(call),
        [](const dbus::Reply& reply) { return reply && dbus::getReplyBool(reply.message.get()).value_or(false); },
        [weak = std::weak_ptr<PanelPresence::Shared>(shared), question = ++shared->asked](bool shown) {
            const auto alive = weak.lock();
            if (alive && alive->alive && question == alive->asked) alive->bar.setShown(shown);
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
