#pragma once

#include <filesystem>

namespace platform {
struct Platform;
}

namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host {

// Fills the system services of a platform whose log and run loop are set up:
// the Linux forms where this machine has the facts below root, neutral forms
// that answer "nothing there" where it has not (each such fallback is said
// once in the log). The services that live on the message buses come from
// the bus connections when there are any; without them (or without the service on
// its bus) their neutral forms stand in.
void installHostSystemServices(Platform& platform, const std::filesystem::path& root = "/",
                               dbus::BusConnections* bus = nullptr);

}  // namespace platform::host
