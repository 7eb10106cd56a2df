#pragma once

namespace platform::ui {
class Application;
}

namespace platform::host::dbus {
class BusThread;
}

namespace platform::host {

// The desktop's light or dark preference, from the settings portal on the
// session bus: read once at start and followed while the user changes it,
// each reading handed to the application's system appearance on the main
// thread. A desktop without the portal (or without the setting) keeps the
// light look, said once in the log.
void followPortalAppearance(dbus::BusThread& bus, ui::Application& application);

}  // namespace platform::host
