#pragma once

#include <filesystem>
#include <memory>

namespace platform {
struct Platform;
}
namespace platform::system {
class LidState;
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

// The lid as this machine reports it: the power daemon's on the system bus,
// else the ACPI button's, else logind's where a lid switch exists; null
// without a lid.
std::unique_ptr<system::LidState> makeHostLid(Platform& platform, const std::filesystem::path& root,
                                              dbus::BusConnections* bus);

}  // namespace platform::host
