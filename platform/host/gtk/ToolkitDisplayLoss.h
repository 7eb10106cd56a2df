#pragma once

#include <glib.h>

namespace platform::host::gtk {

// Follows the toolkit's X display going away, by whatever tells it first:
// Xlib's IO error on its connection, the connection's descriptor hanging up
// (seen by the main loop, outside any toolkit call), or the display's
// "closed" signal with an error. Each is handed to the program's loss
// handling (x11::followToolkitLoss, x11::reportLoss).
//
// The toolkit's X backend, as it starts, puts in place an IO error handler of
// its own that ends the program at once, and then opens its display with many
// round trips. So this is made before the toolkit starts: it starts the
// backend first (nothing is opened yet) and takes the loss as the toolkit's
// from the display's opening on; opened() then follows the display opened.
// Nothing in a Wayland session.
class ToolkitDisplayLoss {
public:
    ToolkitDisplayLoss();
    ~ToolkitDisplayLoss();
    ToolkitDisplayLoss(const ToolkitDisplayLoss&) = delete;
    ToolkitDisplayLoss& operator=(const ToolkitDisplayLoss&) = delete;

    // Once the toolkit has started (or failed to).
    void opened();

private:
    bool opening_ = false;
    guint hangUpWatch_ = 0;
    gulong closedHandler_ = 0;
};

}  // namespace platform::host::gtk
