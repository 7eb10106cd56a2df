#pragma once

#include <functional>
#include <memory>

#include "platform/host/dbus/BusConnections.h"

namespace platform::host::dbus {

// For a cache fed by signals: answers a callable, for the main thread,
// that queues the work on that bus unless it is queued already. Every signal
// of a burst then asks for it, and it runs once after the burst.
inline std::function<void()> coalescedWork(BusConnections& bus, BusKind kind, BusConnections::Work work) {
    auto queued = std::make_shared<bool>(false);
    auto shared = std::make_shared<BusConnections::Work>(std::move(work));
    return [&bus, kind, queued, shared] {
        if (*queued) return;
        *queued = true;
        bus.post(kind, [queued, shared](sd_bus* connection) {
            *queued = false;
            (*shared)(connection);
        });
    };
}

}  // namespace platform::host::dbus
