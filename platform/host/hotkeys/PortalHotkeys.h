#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/GlobalShortcutSource.h"

namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host {

// The desktop portal's global shortcuts, for desktops where no program may
// grab keys itself: the shortcuts are bound in a session of the portal (the
// desktop may ask the user to confirm or change them), and its Activated
// signal is a press. The portal binds a session's shortcuts once, so a new
// set of shortcuts closes the session and binds them in a new one. A desktop
// that refuses a session or binds none of the shortcuts is not asked again;
// one that binds some of them is told to have refused the others.
class PortalHotkeys final : public ui::GlobalShortcutSource {
public:
    struct Callbacks : ui::ShortcutReports {
        // Whether the desktop bound the shortcuts: false when it refused the
        // session or bound none of them.
        std::function<void(bool bound)> answered;
    };

    // Null where the portal has no global shortcuts (no version to read).
    // The callbacks run on the main thread, never after this object is gone.
    static std::unique_ptr<PortalHotkeys> make(dbus::BusConnections& bus, Callbacks callbacks);
    ~PortalHotkeys() override;
    PortalHotkeys(const PortalHotkeys&) = delete;
    PortalHotkeys& operator=(const PortalHotkeys&) = delete;

    void listen(const std::vector<ui::Shortcut>& shortcuts) override;

    struct State;

private:
    PortalHotkeys(std::shared_ptr<State> state, std::shared_ptr<Callbacks> callbacks)
        : state_(std::move(state)), callbacks_(std::move(callbacks)) {}

    std::shared_ptr<State> state_;
    std::shared_ptr<Callbacks> callbacks_;
};

}  // namespace platform::host
