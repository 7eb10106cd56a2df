/*
 * Follows logind's PrepareForSleep and PrepareForShutdown signals and holds a delay inhibitor on
 * sleep and shutdown as a descriptor while the machine runs. On a coming sleep or power-off it
 * posts the workspace notification, then closes the descriptor. On waking, or when a shutdown is
 * called off, it asks for the lock again, and the wake is posted only once that answer arrives.
 * forgetDelay and takeLostDelay serve logind restarts. A weak pointer to self_ lets late signals
 * and answers find the object gone.
 */
#include "platform/host/logind/SleepWatch.h"

#include <unistd.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/logind/Logind.h"
#include "platform/ui/Workspace.h"

namespace platform::host {

namespace {
constexpr const char* kDelayReason = "Ending the session and saving before the machine sleeps";
}  // namespace

std::unique_ptr<SleepWatch> SleepWatch::make(dbus::BusConnections& bus, ui::Workspace& workspace) {
    // Returns null without subscribing when logind is neither reachable nor awaited.
    if (!logind::available(bus)) return nullptr;
    std::unique_ptr<SleepWatch> watch(new SleepWatch(bus, workspace));
    RunLoop& loop = bus.mainLoop();
    std::weak_ptr<SleepWatch*> self = watch->self_;
    // Both signals must be followed; if either subscription is refused, no watch is returned.
    for (const bool sleep : {true, false}) {
        const bool followed = bus.subscribe(
            dbus::BusKind::System, logind::kService, logind::kPath, logind::kManager,
            sleep ? "PrepareForSleep" : "PrepareForShutdown", [&loop, self, sleep](sd_bus_message* signal) {
                int going = 0;
                // The signal's boolean is true before the event and false after it, so false means
                // waking or a called-off shutdown; an unreadable signal is dropped.
                if (sd_bus_message_read(signal, "b", &going) < 0) return;
                loop.post([self, sleep, going = going != 0] {
                    auto watch = self.lock();
                    if (!watch) return;
                    if (sleep) {
                        (*watch)->prepareForSleep(going);
                    } else {
                        (*watch)->prepareForShutdown(going);
                    }
                });
            });
        if (!followed) return nullptr;
    }
    watch->takeDelay();
    return watch;
}

SleepWatch::~SleepWatch() { releaseDelay(); }

void SleepWatch::takeDelay(std::function<void(bool)> answered, bool sayRefusal) {
    // A lock already held answers true at once, without asking logind.
    if (fd_ >= 0) {
        if (answered) answered(true);
        return;
    }
    logind::inhibit(bus_, "sleep:shutdown", kDelayReason, "delay",
                    [this, self = std::weak_ptr<SleepWatch*>(self_), answered, sayRefusal](logind::Inhibitor lock) {
                        // With the watch gone, the descriptor is closed and answered is not
                        // called.
                        if (self.expired()) {
                            if (lock.fd >= 0) ::close(lock.fd);
                            return;
                        }
                        // Overlapping requests keep the first descriptor, and any later one is
                        // closed.
                        if (fd_ < 0) {
                            fd_ = lock.fd;
                            // A refusal leaves fd_ at -1 and is logged unless the caller asked for
                            // silence.
                            if (fd_ < 0 && sayRefusal) {
                                bus_.log().write("The login manager refused to wait for Korvane before sleeping: " +
                                                 lock.error);
                            }
                        } else if (lock.fd >= 0) {
                            ::close(lock.fd);  // held already
                        }
                        if (answered) answered(fd_ >= 0);
                    });
}

bool SleepWatch::forgetDelay() {
    if (fd_ < 0) return false;
    releaseDelay();
    // Only a lock held at the restart is marked lost.
    lost_ = true;
    return true;
}

void SleepWatch::takeLostDelay(std::function<void(bool)> report) {
    if (!lost_) {
        report(true);
        return;
    }
    takeDelay(
        [this, report](bool held) {
            // After a refusal lost_ stays set, so the next retake asks again.
            lost_ = !held;
            report(held);
        },
        false);
}

void SleepWatch::releaseDelay() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void SleepWatch::prepareForSleep(bool going) {
    if (going) {
        // The workspace is told before the descriptor closes, so logind's delay is still in force
        // while the notification is posted.
        workspace_.postWillSleep();
        releaseDelay();
    } else {
        // The wall clock moved on during the sleep while the monotonic one
        // stood still: what was planned for a date is planned again.
        bus_.mainLoop().wallClockChanged();
        // The lock for the next sleep is in place before the wake is told.
        takeDelay([this](bool) { workspace_.postDidWake(); });
    }
}

void SleepWatch::prepareForShutdown(bool going) {
    if (going) {
        workspace_.postWillPowerOff();
        // Same order as for sleep: tell the workspace first, then let logind go on.
        releaseDelay();
    } else {  // the shut-down was called off
        // A called-off shutdown takes the lock again without telling the workspace.
        takeDelay();
    }
}

}  // namespace platform::host
