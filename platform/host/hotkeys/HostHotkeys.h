#pragma once

namespace platform {
class Log;
class RunLoop;
}  // namespace platform

namespace platform::ui {
class HotkeyBinder;
}

namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host {

// Gives the binder the desktop's source of global shortcuts, chosen once: the
// X server's key grabs where there is an X display, else the desktop portal's
// global shortcuts where the desktop implements them. Without either the
// binder is told that the desktop offers none, and the log says so once.
void installHostHotkeys(ui::HotkeyBinder& binder, RunLoop& loop, Log& log, dbus::BusConnections* bus);

// A session bus that was late answers: the portal's global shortcuts are
// taken where they would have been chosen (a Wayland session, or nothing
// else found). Answers whether they are used now.
bool takeLatePortalHotkeys(ui::HotkeyBinder& binder, dbus::BusConnections& bus);

}  // namespace platform::host
