/*
 * Holds logind's handle-lid-switch block lock as an open descriptor while closed-display mode is
 * wanted. setClosedDisplayMode records the wish and asks for the lock without waiting; the late
 * answer is then kept, closed or logged, depending on whether the mode is still wanted. forgetLock
 * and takeLostLock let a logind restart drop the stale descriptor and ask again, reporting through
 * a callback. A lock taken through setClosedDisplayMode also starts a check of logind's listing
 * for a desktop holding the same lock.
 */
#include "platform/host/logind/LidSwitchInhibitor.h"

#include <unistd.h>

#include "platform/foundation/Log.h"
#include "platform/host/logind/Logind.h"

namespace platform::host {

namespace {
constexpr const char* kLidReason = "Keeping the machine awake with its display closed";
}  // namespace

// Closing the descriptor is what releases the lock; alive_ dies with the object, so answers still
// on their way see it expired and close their own descriptor.
LidSwitchInhibitor::~LidSwitchInhibitor() {
    if (fd_ >= 0) ::close(fd_);
}

bool LidSwitchInhibitor::setClosedDisplayMode(bool on) {
    // Any call clears a pending lost lock, so a later takeLostLock only reports success instead of
    // asking again.
    lost_ = false;
    wanted_ = on;
    if (!on) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return true;
    }
    // Two requests can be on their way at once; whichever answers second finds fd_ set and closes
    // its descriptor. The true is returned before logind answers.
    if (fd_ < 0) takeLock({});
    return true;
}

void LidSwitchInhibitor::takeLock(std::function<void(bool)> report) {
    logind::inhibit(bus_, "handle-lid-switch", kLidReason, "block",
                    [this, alive = std::weak_ptr<int>(alive_), report](logind::Inhibitor lock) {
                        // A destroyed object, a mode turned off, or a descriptor already held
                        // makes this lock surplus; it is closed, and a retake counts it as
                        // success.
                        if (alive.expired() || !wanted_ || fd_ >= 0) {
                            // Closed-display mode was turned off meanwhile, or the lock is held already.
                            if (lock.fd >= 0) ::close(lock.fd);
                            if (report) report(true);
                            return;
                        }
                        fd_ = lock.fd;
                        if (report) {
                            // In a retake, a refusal keeps lost_ set so that takeLostLock asks
                            // again next time.
                            lost_ = fd_ < 0;
                            report(!lost_);
                        } else if (fd_ < 0) {
                            log_.write("The login manager refused closed-display mode: " + lock.error);
                            // On a plain request a refusal turns the mode off, so any later answer
                            // to another request is closed.
                            wanted_ = false;
                        } else {
                            sayWhenTheDesktopHandlesTheLid();
                        }
                    });
}

bool LidSwitchInhibitor::forgetLock() {
    // Only a held descriptor counts; the result tells the restart handler whether to count one
    // lock.
    if (fd_ < 0) return false;
    ::close(fd_);
    fd_ = -1;
    lost_ = true;
    return true;
}

void LidSwitchInhibitor::takeLostLock(std::function<void(bool)> report) {
    // Asks again only for a lock dropped by forgetLock and not since retaken or switched;
    // otherwise success is reported at once.
    if (lost_ && fd_ < 0) {
        takeLock(std::move(report));
    } else {
        lost_ = false;
        report(true);
    }
}

// A desktop that handles the lid itself holds the same inhibitor and applies
// its own setting on closing the lid, whatever ours says.
void LidSwitchInhibitor::sayWhenTheDesktopHandlesTheLid() {
    // alive stops the check once the inhibitor is gone, since the listing answers later.
    logind::listInhibitors(bus_, [&log = log_, alive = std::weak_ptr<int>(alive_)](auto listed) {
        if (!listed || alive.expired()) return;
        const auto self = static_cast<std::uint32_t>(::getpid());
        for (const auto& entry : *listed) {
            // A match is a block lock on the lid switch held by another process under another
            // name; the first one is logged once under its key and ends the scan.
            if (entry.pid != self && entry.who != logind::kWho && entry.mode == "block" &&
                entry.what.find("handle-lid-switch") != std::string::npos) {
                log.writeOnce("closedDisplay.desktop",
                              "The desktop handles the lid itself (" + entry.who +
                                  "): its own setting decides what closing the lid does");
                return;
            }
        }
    });
}

}  // namespace platform::host
