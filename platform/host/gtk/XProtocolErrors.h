#pragma once

namespace platform {
class Log;
}

namespace platform::host::gtk {

// On an X display, a protocol error nothing expected (another client
// destroyed a window GTK was still drawing into: BadDrawable, BadWindow) is
// written to the log and the program carries on, where the toolkit's own
// handler would end it without its shut-down. Errors the toolkit traps on
// purpose still reach its traps. Called once, after the toolkit has opened
// its display; nothing on Wayland.
void carryOnAfterXErrors(Log* log);

}  // namespace platform::host::gtk
