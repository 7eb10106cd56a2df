#pragma once

namespace platform {
class Log;
}

namespace platform::host::gtk {

// On an X display, a protocol error nothing expected (another client
// destroyed a window GTK was still drawing into: BadDrawable, BadWindow) no
// longer ends the program without its shut-down: the program carries on, and
// each error is said in the log with the request that met it. Errors the
// toolkit traps on purpose still reach its traps (losing the server is
// ToolkitDisplayLoss's). Made once the toolkit has opened its display;
// nothing on Wayland. The errors that come once it is gone are no longer said
// in its log.
class XProtocolErrors {
public:
    explicit XProtocolErrors(Log* log);
    ~XProtocolErrors();
    XProtocolErrors(const XProtocolErrors&) = delete;
    XProtocolErrors& operator=(const XProtocolErrors&) = delete;

private:
    Log* log_;
};

}  // namespace platform::host::gtk
