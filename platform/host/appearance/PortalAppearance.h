#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host {

// The settings portal's colour scheme on the session bus (1 dark, 2 light,
// 0 no preference): read at start from a portal that runs (none is started
// for it), again whenever a portal starts, and followed while the user
// changes it, each reading handed to `report` on the main thread; nothing when
// the portal or the setting is missing. A session bus that has not answered
// yet is read once it answers. Followed while the token is held.
using PortalSchemeReport = std::function<void(std::optional<std::uint32_t> scheme)>;
std::shared_ptr<void> followPortalColorScheme(dbus::BusConnections& bus, PortalSchemeReport report);

}  // namespace platform::host
