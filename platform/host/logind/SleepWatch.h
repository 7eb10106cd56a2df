#pragma once

#include <functional>
#include <memory>

#include "platform/host/dbus/BusThread.h"

namespace platform::ui {
class Workspace;
}

namespace platform::host {

// Reports logind's sleep, wake and power-off to the workspace. A "delay"
// inhibitor on sleep and shut-down is held while the machine is awake, so
// that the reactions to a coming sleep (ending a session, saving) run
// before the machine goes down; it is let go once they have run, and taken
// again on waking (logind waits for it at most InhibitDelayMaxSec).
class SleepWatch {
public:
    // Null when logind's signals cannot be followed.
    static std::unique_ptr<SleepWatch> make(dbus::BusThread& bus, ui::Workspace& workspace);
    ~SleepWatch();
    SleepWatch(const SleepWatch&) = delete;
    SleepWatch& operator=(const SleepWatch&) = delete;

    bool holdsDelay() const { return fd_ >= 0; }
    // The login manager started again and forgot the delay lock: forget lets
    // go of a held one (true when there was one), takeLost asks for it anew
    // and reports true once it is held again or was not lost.
    bool forgetDelay();
    void takeLostDelay(std::function<void(bool)> report);

private:
    SleepWatch(dbus::BusThread& bus, ui::Workspace& workspace) : bus_(bus), workspace_(workspace) {}
    // Asks for the delay lock without waiting; answered, when given, runs
    // once the answer is in, with whether the lock is held.
    void takeDelay(std::function<void(bool)> answered = {}, bool sayRefusal = true);
    void releaseDelay();
    void prepareForSleep(bool going);
    void prepareForShutdown(bool going);

    dbus::BusThread& bus_;
    ui::Workspace& workspace_;
    int fd_ = -1;
    bool lost_ = false;  // held when the login manager went away, not yet taken again
    std::shared_ptr<SleepWatch*> self_ = std::make_shared<SleepWatch*>(this);
};

}  // namespace platform::host
