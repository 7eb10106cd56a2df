#pragma once

#include <optional>

#include "platform/host/power/CookieInhibitor.h"

namespace platform::host {

// The desktop's own inhibitors that answer on the session bus now: one that
// keeps the desktop from suspending (its session manager, else KDE's power
// manager) and one that keeps the display on (the screen saver, else the
// session manager's idle flag). Neither when the session bus is missing or
// has not answered yet.
struct DesktopInhibitors {
    std::optional<CookieInhibitor> suspend;
    std::optional<CookieInhibitor> display;

    static DesktopInhibitors find(dbus::BusConnections& bus);
};

}  // namespace platform::host
