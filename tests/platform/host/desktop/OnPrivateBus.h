#pragma once

#include <stdlib.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusConnections.h"
#include "tests/platform/host/desktop/PrivateBusDaemon.h"

// The program's side of a private bus: `daemon` stands in for the session or
// the system bus while the other leads nowhere (so nothing of the machine's
// own buses is reached), and the connections are served by a real run loop.
class OnPrivateBus {
    // First, so that the addresses are set before the connections read them.
    struct Addresses {
        Addresses(const PrivateBusDaemon& daemon, platform::host::dbus::BusKind kind) {
            const bool session = kind == platform::host::dbus::BusKind::Session;
            setenv(session ? "DBUS_SESSION_BUS_ADDRESS" : "DBUS_SYSTEM_BUS_ADDRESS", daemon.address().c_str(), 1);
            setenv(session ? "DBUS_SYSTEM_BUS_ADDRESS" : "DBUS_SESSION_BUS_ADDRESS",
                   "unix:path=/nonexistent/korvane-test-bus", 1);
        }
    } addresses_;

public:
    OnPrivateBus(const PrivateBusDaemon& daemon, platform::host::dbus::BusKind kind) : addresses_(daemon, kind) {}

    platform::RealClock clock;
    platform::Log log{platform::Log::Sink::Capture};
    platform::RunLoop loop{clock, log};
    platform::host::dbus::BusConnections bus{loop, log};
};
