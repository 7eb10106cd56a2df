#pragma once

#include <memory>

#include "platform/host/dbus/BusConnections.h"

namespace platform {
struct Platform;
}

namespace platform::host {

class SleepWatch;

// When the login manager starts again, the locks it held for us are gone
// while a session still counts on them: the running session's "idle" block,
// closed-display mode's lid lock and the sleep watch's delay lock are taken
// again, with one log line. Follows while the token lives; null when the
// system bus cannot be followed.
std::shared_ptr<void> followLogindRestarts(dbus::BusConnections& bus, Platform& platform, SleepWatch* sleepWatch);

}  // namespace platform::host
