#pragma once

#include <functional>
#include <memory>

#include "platform/host/dbus/BusThread.h"

namespace platform::host::dbus {

// For a cache fed by signals: answers a callable, for the bus thread only,
// that queues the work on that bus unless it is queued already. Every signal
// of a burst then asks for it, and it runs once after the burst.
inline std::function<void()> coalescedWork(BusThread& bus, BusKind kind, BusThread::Work work) {
    auto queued = std::make_shared<bool>(false);
    auto shared = std::make_shared<BusThread::Work>(std::move(work));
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
