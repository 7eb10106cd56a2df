#pragma once

// Opens an Xlib connection of Korvane's own (the idle time, the windows'
// applications, the monitors, the pointer). Until the toolkit starts, Xlib's
// default error handler ends the whole program at any protocol error, such as
// a property read from a window another client has just closed: every
// connection is opened here, which first puts in place, once per process, a
// handler that says the error in the log and carries on. The toolkit, once
// started, puts its own in front, which leaves the errors of connections it
// did not open alone as well. The server going away is handed to the
// program's shut-down (followLoss).
//
// Returns the display (Xlib's Display*), or null where none can be opened.
// name: the display to open, or null for DISPLAY's.

struct _XDisplay;

namespace platform::host::x11 {

_XDisplay* openDisplay(const char* name = nullptr);

}  // namespace platform::host::x11
