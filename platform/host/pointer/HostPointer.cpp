#include "platform/host/pointer/HostPointer.h"

#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/WaylandSession.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/DesktopPortal.h"
#include "platform/host/pointer/PortalPointer.h"

namespace platform::host {

bool HostPointer::portalRoute() const {
    return waylandSession() && routes_.bus && PortalPointer::offered(*routes_.bus);
}

std::unique_ptr<SyntheticPointer> HostPointer::makePointer(std::pair<int, int> screen) const {
    if (!portalRoute()) return makeSyntheticPointer(screen.first, screen.second, routes_.scale);
    // The desktop's own question is the way it wants to be asked; a device of
    // the kernel's would pass it by.
    return PortalPointer::start(*routes_.bus, {screen.first / 2, screen.second / 2}, routes_.portalTokenFile,
                                [this](const std::string& why) {
                                    log_.write("The pointer can no longer be moved (" + why +
                                               "), the cursor mover stays off");
                                    // Let go of the session after its own answer has run.
                                    routes_.bus->mainLoop().post([this, alive = std::weak_ptr<bool>(alive_)] {
                                        if (!alive.lock()) return;
                                        pointer_.reset();
                                        withdrawn();
                                    });
                                },
                                // Made on demand by the readers, which are const; the host's pointer never is.
                                [self = const_cast<HostPointer*>(this)] {
                                    self->log_.write("A new remote desktop session is asked for the pointer");
                                    // Unless the mover was let go meanwhile.
                                    self->routes_.bus->mainLoop().post([self, alive = std::weak_ptr<bool>(self->alive_),
                                                                        lost = self->pointer_.get()] {
                                        if (!alive.lock() || self->pointer_.get() != lost) return;
                                        self->pointer_.reset();
                                        self->tried_ = false;
                                        self->askThePortal();
                                    });
                                });
}

SyntheticPointer* HostPointer::pointer() const {
    if (!tried_ && !explaining_ && portalReturnCheck_ == 0) {
        tried_ = true;
        pointer_ = makePointer(screenSize_ ? screenSize_() : std::pair{0, 0});
        if (!pointer_) {
            log_.write(waylandSession()
                           ? "The pointer cannot be moved where this Wayland session sees it (no remote desktop "
                             "portal with a pointer, no writable /dev/uinput), the cursor mover stays off"
                           : "The pointer cannot be moved on this desktop (no X display, no writable /dev/uinput), "
                             "the cursor mover stays off");
        }
    }
    return pointer_.get();
}

bool HostPointer::canMovePointer(bool prompt) {
    // Chosen again after no way was found, or after the desktop said no: look again.
    if (prompt && tried_ && !pointer_) tried_ = false;
    // The portal's session, and the desktop's question with it, wait until
    // the mover is readied: the program asks this also at its start, whether
    // the mover is on or not.
    if (!tried_ && portalRoute()) return true;
    return pointer() != nullptr;
}

void HostPointer::getReady() {
    // Only the portal asks the person; the other routes open nothing before the first move.
    if (!tried_ && !explaining_ && portalReturnCheck_ == 0 && portalRoute()) askThePortal();
}

void HostPointer::askThePortal() {
    followPortalOwner();
    if (!PortalPointer::asksThePerson(*routes_.bus, routes_.portalTokenFile)) {
        pointer();
        return;
    }
    explaining_ = true;
    explainAsking(!PortalPointer::keepsPermission(*routes_.bus),
                  [this, alive = std::weak_ptr<bool>(alive_), explanation = ++explanations_](bool goOn) {
                      if (!alive.lock() || !explaining_ || explanation != explanations_) return;
                      explaining_ = false;
                      if (goOn) pointer();
                  });
}

void HostPointer::followPortalOwner() {
    if (ownerFollowed_) return;
    ownerFollowed_ = routes_.bus->watchNameOwner(
        dbus::BusKind::Session, dbus::kDesktopPortal,
        [this, alive = std::weak_ptr<bool>(alive_)](sd_bus_message* signal) {
            const char *name = nullptr, *before = nullptr, *after = nullptr;
            if (sd_bus_message_read(signal, "sss", &name, &before, &after) < 0 || !before || !after) return;
            const bool left = *before != '\0';
            const bool arrived = *after != '\0';
            routes_.bus->mainLoop().post([this, alive, left, arrived] {
                if (alive.lock()) portalChanged(left, arrived);
            });
        });
}

void HostPointer::portalChanged(bool left, bool arrived) {
    auto* portal = dynamic_cast<PortalPointer*>(pointer_.get());
    if (left && portal) {
        // The session lived in the portal that left.
        portal->portalLeft();
        pointer_.reset();
        tried_ = false;
        if (!arrived) {
            log_.write("The desktop portal stopped, and the pointer's remote desktop session with it; a new one is "
                       "asked for once the portal is back");
            portalReturnCheck_ = routes_.bus->mainLoop().performAfterDelay(
                routes_.portalReturnWait,
                [this, alive = std::weak_ptr<bool>(alive_)] {
                    if (!alive.lock()) return;
                    portalReturnCheck_ = 0;
                    tried_ = true;
                    log_.write("The pointer can no longer be moved (the desktop portal did not come back), the cursor "
                               "mover stays off");
                    withdrawn();
                },
                RunLoopModes::Common);
            // A portal the bus starts on demand starts now.
            routes_.bus->send(dbus::BusKind::Session,
                              {dbus::kDesktopPortal, dbus::kDesktopPortalPath, "org.freedesktop.DBus.Peer", "Ping", {}});
            return;
        }
    } else if (!(arrived && portalReturnCheck_ != 0)) {
        return;  // a portal starting, or one that held nothing of ours
    }
    stopWaitingForPortal();
    log_.write("The desktop portal restarted without the pointer's remote desktop session; a new one is asked for");
    askThePortal();
}

void HostPointer::stopWaitingForPortal() {
    if (portalReturnCheck_ != 0) routes_.bus->mainLoop().cancelPerform(portalReturnCheck_);
    portalReturnCheck_ = 0;
}

void HostPointer::letGo() {
    if (routes_.bus) stopWaitingForPortal();
    pointer_.reset();
    tried_ = false;
    explaining_ = false;
    ++explanations_;
}

std::optional<graphics::Point> HostPointer::location() const {
    SyntheticPointer* synthetic = pointer();
    const auto position = synthetic ? synthetic->position() : std::nullopt;
    if (!position) return std::nullopt;
    return graphics::Point{static_cast<double>(position->first), static_cast<double>(position->second)};
}

bool HostPointer::postMove(graphics::Point point) {
    SyntheticPointer* synthetic = pointer();
    if (!synthetic || !synthetic->moveTo(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)))) {
        return false;
    }
    if (ownMoves_) ownMoves_->posted(std::chrono::steady_clock::now());
    return true;
}

}  // namespace platform::host
