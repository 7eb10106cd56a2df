#pragma once

#include <memory>
#include <string_view>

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

// Gives the binder the desktop's source of global shortcuts, chosen once: in a
// Wayland session the desktop portal's global shortcuts where the desktop
// implements them (never grabs on its X compatibility server, which hear keys
// only while an X window has the focus); elsewhere the X server's key grabs
// where there is an X display, else the portal. Without any the binder is
// told that the desktop offers none, and the log says so once. Where the
// portal would be chosen, it is taken when it starts later (the bus starts it
// on demand, slower than a call waits) for as long as the returned token is
// held; null where nothing is to follow.
[[nodiscard]] std::shared_ptr<void> installHostHotkeys(ui::HotkeyBinder& binder, RunLoop& loop, Log& log,
                                                       dbus::BusConnections* bus);

// Tells the binder which shortcuts the running desktop (XDG_CURRENT_DESKTOP)
// keeps for itself, and again whenever its settings change, for as long as the
// returned token is held: GNOME's from its settings. Elsewhere nothing is
// known to be kept and nothing is followed (null).
[[nodiscard]] std::shared_ptr<void> followDesktopKeptShortcuts(ui::HotkeyBinder& binder, Log& log,
                                                               std::string_view currentDesktop);

// A session bus that was late answers: the portal's global shortcuts are
// taken where they would have been chosen (a Wayland session, or nothing
// else found). Answers whether they are used now.
bool takeLatePortalHotkeys(ui::HotkeyBinder& binder, dbus::BusConnections& bus);

}  // namespace platform::host
