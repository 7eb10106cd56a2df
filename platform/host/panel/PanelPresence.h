#pragma once

#include <memory>

#include "platform/host/dbus/BusConnections.h"
#include "platform/ui/StatusBar.h"

namespace platform::host::panel {

// Whether a panel shows status items, told to the status bar (and so to the
// application): a watcher is on the session bus and a panel's tray has
// registered with it as a host. A watcher may run with no host (a desktop's
// own watcher, a tray applet removed): no one sees the item then. Asked at
// the start and again whenever a host registers or goes, or a watcher comes
// or goes. The bar is told only once an answer came, however late (a watcher
// in a shell that is still starting answers after seconds), and only the
// answer to the last question: until then it keeps what it had.
class PanelPresence {
public:
    // The bar must outlive the presence.
    PanelPresence(dbus::BusConnections& bus, ui::StatusBar& bar);
    ~PanelPresence();
    PanelPresence(const PanelPresence&) = delete;
    PanelPresence& operator=(const PanelPresence&) = delete;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform::host::panel
