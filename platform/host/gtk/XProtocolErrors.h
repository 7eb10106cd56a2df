#pragma once

namespace platform::host::gtk {

// On an X display, a protocol error nothing expected (another client
// destroyed a window GTK was still drawing into: BadDrawable, BadWindow) no
// longer ends the program without its shut-down: the program carries on.
// Errors the toolkit traps on purpose still reach its traps. Called once,
// after the toolkit has opened its display; nothing on Wayland.
void carryOnAfterXErrors();

}  // namespace platform::host::gtk
