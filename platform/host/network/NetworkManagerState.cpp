/*
 * Keeps the network manager's facts on the main thread and keeps them current. make returns null
 * unless the manager's service has an owner on the system bus. It then subscribes to property
 * changes and device state changes, and each relevant signal triggers a rereadOnChange read done
 * with non-blocking gets. The first read is done with blocking gets inside bus.run, so the facts
 * are filled before make returns. update stores new facts and posts the reachability notification
 * only when they differ.
 */
#include "platform/host/network/NetworkManagerState.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/foundation/NotificationCenter.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/PropertyReads.h"
#include "platform/host/dbus/RereadOnChange.h"
#include "platform/host/network/NetworkManagerRead.h"
#include "platform/system/NetworkReachability.h"

namespace platform::host {

namespace {

using namespace network_manager;

// Whether a PropertiesChanged signal can change the facts: access points
// report their signal strength all the time, and only their name matters.
bool mayChangeFacts(sd_bus_message* signal) {
    const auto changed = dbus::changedPropertyNames(signal);
    // A signal whose changed property names cannot be read is treated as a possible change.
    if (!changed) return true;
    if (changed->interface == kAccessPoint) {
        return std::find(changed->names.begin(), changed->names.end(), "Ssid") != changed->names.end();
    }
    static constexpr std::array<std::string_view, 4> kWatched{kManager, kDevice, kWireless, kActive};
    // Signals from any other interface are ignored.
    return std::find(kWatched.begin(), kWatched.end(), changed->interface) != kWatched.end();
}

}  // namespace

std::shared_ptr<NetworkManagerState> NetworkManagerState::make(dbus::BusConnections& bus, NotificationCenter& localCenter) {
    if (!dbus::hasOwner(bus, dbus::BusKind::System, kService)) return nullptr;
    std::shared_ptr<NetworkManagerState> state(new NetworkManagerState(localCenter));
    // A weak pointer lets the state be destroyed while reads are still pending, and the reads then
    // only complete.
    std::weak_ptr<NetworkManagerState> weak = state;
    auto reread = dbus::rereadOnChange([&bus, weak](std::function<void()> done) {
        readNetworkManagerFacts(sentNetworkManagerGet(bus), [weak, done](NetworkManagerFacts facts) {
            if (const auto state = weak.lock()) state->update(std::move(facts));
            // done is called even when the state is gone, so that rereadOnChange can finish the
            // read it started.
            done();
        });
    });
    // Watched before the first read, so that no change falls between the two.
    bus.subscribe(dbus::BusKind::System, kService, "", "org.freedesktop.DBus.Properties", "PropertiesChanged",
                  [reread](sd_bus_message* signal) {
                      if (mayChangeFacts(signal)) reread();
                  });
    bus.subscribe(dbus::BusKind::System, kService, "", kDevice, "StateChanged", [reread](sd_bus_message*) { reread(); });
    // At start-up the facts are there before anyone asks for them.
    bus.run(dbus::BusKind::System, [&state](sd_bus* connection) {
        readNetworkManagerFacts(waitingNetworkManagerGet(connection),
                                [&state](NetworkManagerFacts facts) { state->facts_ = std::move(facts); });
    });
    return state;
}

void NetworkManagerState::update(NetworkManagerFacts facts) {
    // The defaulted equality compares all three fields and the order of the VPN connections, so a
    // reordering alone still counts as a change.
    if (facts == facts_) return;
    facts_ = std::move(facts);
    center_.post(std::string(system::kReachabilityChangedNotification));
}

}  // namespace platform::host
