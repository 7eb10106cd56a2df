#pragma once

namespace platform::host::dbus {

// The desktop portal's one object on the session bus, where each of its
// interfaces (settings, global shortcuts, ...) is found.
inline constexpr const char* kDesktopPortal = "org.freedesktop.portal.Desktop";
inline constexpr const char* kDesktopPortalPath = "/org/freedesktop/portal/desktop";

}  // namespace platform::host::dbus
