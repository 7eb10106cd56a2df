#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
struct Platform;
}

namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host {

// One more service to look for once a late session bus answers: it makes
// what it found and answers its name for the log, nothing when it found none.
using LateSessionService = std::function<std::optional<std::string>()>;

// A session bus that had not answered when the start stopped waiting for it
// found none of the desktop's services: the power assertions kept the display
// on through the X screen saver or not at all, the screen saver stood in by
// its neutral form, the idle time came from the X server or logind. Called
// once the system services are installed, this puts a stand-in before the
// screen saver; when the bus answers, the desktop's inhibitors are taken up
// (at once for the assertions held), the screen saver and the session's idle
// sources are probed again, and so is each of `more`, with one log line that
// says what Korvane uses now. On a bus that answers, the same services are
// taken up when one of them starts after Korvane (each one's name is
// followed), with a line that says so. Null for a missing bus; the probing
// stops when the returned token is dropped, which must happen before the
// platform's services go.
std::shared_ptr<void> followLateSessionBus(Platform& platform, dbus::BusConnections& bus,
                                           std::vector<LateSessionService> more);

}  // namespace platform::host
