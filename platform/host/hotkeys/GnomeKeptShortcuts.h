#pragma once

#include <memory>

namespace platform::ui {
class HotkeyBinder;
}

namespace platform::host {

// GNOME's overview key and key bindings read from its settings (GSettings:
// the window manager's, the shell's and the media keys' schemas), told to the
// binder as what the desktop keeps, and again at every change of them. The
// changes come through GLib's default main context, which the desktop front
// end runs. Null where none of those schemas is installed; the binder must
// outlive what this returns.
[[nodiscard]] std::shared_ptr<void> followGnomeKeptShortcuts(ui::HotkeyBinder& binder);

}  // namespace platform::host
