#pragma once

#include <memory>

namespace platform {
class Log;
namespace ui {
class HotkeyBinder;
}
}  // namespace platform

namespace platform::host {

// GNOME's overview key and key bindings read from its settings (GSettings:
// the window manager's, the shell's and the media keys' schemas), told to the
// binder as what the desktop keeps, and again at every change of them. The
// changes come through GLib's default main context, which the desktop front
// end runs. The log says when the overview key takes the Super shortcuts and
// when it gives them back. Null where none of those schemas is installed; the
// binder and the log must outlive what this returns.
[[nodiscard]] std::shared_ptr<void> followGnomeKeptShortcuts(ui::HotkeyBinder& binder, Log& log);

}  // namespace platform::host
