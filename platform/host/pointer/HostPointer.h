#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/host/pointer/OwnPointerMoves.h"
#include "platform/host/pointer/SyntheticPointer.h"
#include "platform/system/Pointer.h"

namespace platform {
class Log;
}
namespace platform::host::dbus {
class BusConnections;
}

namespace platform::host {

// Where the pointer's routes that need more than the environment are found.
struct PointerRoutes {
    dbus::BusConnections* bus = nullptr;
    // Where the portal's permission is kept between launches.
    std::filesystem::path portalTokenFile;
    PixelsPerPoint scale;
    // How long a portal that stopped while it held the pointer's session has
    // to come back (started again by the bus, or by its service manager).
    double portalReturnWait = 10.0;
};

// The pointer moved by synthesized events: outside a Wayland session the X
// display's test extension; in one, the desktop portal's remote desktop where
// it offers a pointer (the desktop asks the person), else a virtual device
// of the kernel's. It is made the first time the cursor mover moves it, or
// for the portal when the mover is readied, so a program whose mover stays
// off opens nothing (and the desktop asks nothing). Each move it posts is
// noted in ownMoves, which the idle time leaves out. Main thread only.
class HostPointer : public system::Pointer {
public:
    // The main screen's size in points, which a virtual device must span.
    using ScreenSize = std::function<std::pair<int, int>()>;

    HostPointer(Log& log, ScreenSize screenSize, std::shared_ptr<OwnPointerMoves> ownMoves, PointerRoutes routes = {})
        : log_(log), screenSize_(std::move(screenSize)), ownMoves_(std::move(ownMoves)), routes_(std::move(routes)) {}

    bool canMovePointer(bool prompt) override;
    std::optional<graphics::Point> location() const override;
    bool postMove(graphics::Point point) override;
    std::optional<std::string> permissionSettingsPage() const override { return std::nullopt; }
    void getReady() override;
    void letGo() override;

private:
    SyntheticPointer* pointer() const;
    bool portalRoute() const;
    std::unique_ptr<SyntheticPointer> makePointer(std::pair<int, int> screen) const;
    // The portal's session, once the person has been told why the desktop asks.
    void askThePortal();
    // A session is held in the portal as long as its name keeps its owner.
    void followPortalOwner();
    void portalChanged(bool left, bool arrived);
    void stopWaitingForPortal();

    Log& log_;
    ScreenSize screenSize_;
    std::shared_ptr<OwnPointerMoves> ownMoves_;
    PointerRoutes routes_;
    // Made on the first move or read of the location; looked for again when
    // asked with a prompt after none was found or the desktop withdrew it.
    mutable bool tried_ = false;
    mutable std::unique_ptr<SyntheticPointer> pointer_;
    // While the person is told why the desktop is about to ask, nothing is
    // made; a later letGo makes the answer of that telling count for nothing.
    bool explaining_ = false;
    unsigned explanations_ = 0;
    bool ownerFollowed_ = false;
    // A portal that left without a successor: the session is asked for again
    // once one takes the name, the pointer withdrawn if none does in time.
    uint64_t portalReturnCheck_ = 0;
    // What was posted to the main loop finds the pointer gone once this is released.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::host
