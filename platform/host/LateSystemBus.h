#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Log;
struct Platform;
}

namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host {

// A system bus that had not answered when the start stopped waiting for it
// found none of its services: the screen lock's session, the power daemon's
// lid, the network manager and the Bluetooth daemon stood in by their
// neutral forms. Called once the system services and their fallbacks are
// installed, this puts a
// stand-in before each of them that the application keeps; when the bus
// answers, the services are probed again and those found take their
// stand-in's place, telling the application as a change of the service
// would: the lid's observer gets the lid, the network's observers the
// network-changed notice, the screen's a lock notice when it is locked.
// Nothing is done (and null returned) for a bus that answers or is missing;
// the probing stops when the returned token is dropped, which must happen
// before the platform's services go.
// The one line said when a late bus ("system", "session") answers: the
// services Korvane found on it and uses now.
void sayLateBusServices(Log& log, std::string_view bus, const std::vector<std::string>& found);

std::shared_ptr<void> followLateSystemBus(Platform& platform, const std::filesystem::path& root,
                                          dbus::BusConnections& bus);

}  // namespace platform::host
