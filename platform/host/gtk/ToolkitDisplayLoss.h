#pragma once

#include <glib.h>

namespace platform::host::gtk {

// Follows the toolkit's X display going away, by whatever tells it first:
// Xlib's IO error on its connection, the connection's descriptor hanging up
// (seen by the main loop, outside any toolkit call), or the display's
// "closed" signal with an error. Each is handed to the program's loss
// handling (x11::followToolkitLoss, x11::reportLoss). Made once the toolkit
// has opened its display, since the toolkit then puts in place a handler of
// its own that ends the program; nothing on Wayland.
class ToolkitDisplayLoss {
public:
    ToolkitDisplayLoss();
    ~ToolkitDisplayLoss();
    ToolkitDisplayLoss(const ToolkitDisplayLoss&) = delete;
    ToolkitDisplayLoss& operator=(const ToolkitDisplayLoss&) = delete;

private:
    guint hangUpWatch_ = 0;
    gulong closedHandler_ = 0;
};

}  // namespace platform::host::gtk
