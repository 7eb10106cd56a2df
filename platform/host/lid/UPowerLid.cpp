/*
 * Reports the lid as the UPower daemon sees it over the system bus. make reads LidIsPresent and
 * LidIsClosed once to build the lid, then subscribes to property-change signals. The signal
 * handler posts each new closed value to the main loop, where changed updates the cached state and
 * tells the observer. A weak pointer drops updates posted after the lid is gone.
 */
#include "platform/host/lid/UPowerLid.h"

#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/PropertyReads.h"

namespace platform::host {

namespace {
constexpr const char* kUPowerService = "org.freedesktop.UPower";
constexpr const char* kUPowerPath = "/org/freedesktop/UPower";
}  // namespace

std::unique_ptr<UPowerLid> UPowerLid::make(dbus::BusConnections& bus) {
    struct Facts {
        bool present, closed;
    };
    // Both properties are read in one synchronous call; if either is missing, the whole answer is
    // treated as none.
    const auto facts = bus.call<Facts>(dbus::BusKind::System, [](sd_bus* connection) -> std::optional<Facts> {
        const auto present = dbus::readBoolProperty(connection, kUPowerService, kUPowerPath, kUPowerService, "LidIsPresent");
        const auto closed = dbus::readBoolProperty(connection, kUPowerService, kUPowerPath, kUPowerService, "LidIsClosed");
        if (!present || !closed) return std::nullopt;
        return Facts{*present, *closed};
    });
    // A daemon reporting no lid gives null, just as no answer does.
    if (!facts || !facts->present) return nullptr;
    std::unique_ptr<UPowerLid> lid(new UPowerLid(facts->closed));
    RunLoop& loop = bus.mainLoop();
    std::weak_ptr<UPowerLid*> self = lid->self_;
    bus.subscribe(dbus::BusKind::System, kUPowerService, kUPowerPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                  [&loop, self](sd_bus_message* signal) {
                      // A signal that changes other properties but not LidIsClosed is ignored.
                      const auto closed = dbus::changedBoolProperty(signal, kUPowerService, "LidIsClosed");
                      if (!closed) return;
                      // The update is applied later on the main loop, not inside the bus callback,
                      // and only if the lid still exists.
                      loop.post([self, closed = *closed] {
                          if (auto lid = self.lock()) (*lid)->changed(closed);
                      });
                  });
    return lid;
}

UPowerLid::~UPowerLid() = default;

void UPowerLid::changed(bool closed) {
    // A repeated value, such as a signal restating the current state, does not reach the observer.
    if (closed == closed_) return;
    closed_ = closed;
    if (observer_) observer_(closed);
}

}  // namespace platform::host
