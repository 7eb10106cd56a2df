#pragma once

#include <functional>
#include <memory>

#include "platform/host/dbus/BusThread.h"
#include "platform/system/ClosedDisplaySwitch.h"

namespace platform {
class Log;
}

namespace platform::host {

// Closed-display mode as logind's "handle-lid-switch" inhibitor in block
// mode: while held, closing the lid does not suspend the machine.
class LidSwitchInhibitor : public system::ClosedDisplaySwitch {
public:
    LidSwitchInhibitor(dbus::BusThread& bus, Log& log) : bus_(bus), log_(log) {}
    ~LidSwitchInhibitor() override;

    // On asks for the inhibitor without waiting (a refusal, when it comes, is
    // said in the log and turns the mode off); off lets it go.
    bool setClosedDisplayMode(bool on) override;
    // The login manager started again and forgot the lock: forget lets go of
    // a held one (true when there was one), takeLost asks for it anew and
    // reports true once it is held again or was not lost.
    bool forgetLock();
    void takeLostLock(std::function<void(bool)> report);

private:
    void takeLock(std::function<void(bool)> report);
    void sayWhenTheDesktopHandlesTheLid();

    dbus::BusThread& bus_;
    Log& log_;
    int fd_ = -1;
    bool lost_ = false;  // held when the login manager went away, not yet taken again
    bool wanted_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // for answers still on their way
};

}  // namespace platform::host
