#pragma once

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

    // On takes the inhibitor (false when logind refuses); off lets it go.
    bool setClosedDisplayMode(bool on) override;
    // The login manager started again and forgot the lock: forget lets go of
    // a held one (true when there was one), takeLost takes it anew (true once
    // it is held again or was not lost).
    bool forgetLock();
    bool takeLostLock();

private:
    void sayWhenTheDesktopHandlesTheLid();

    dbus::BusThread& bus_;
    Log& log_;
    int fd_ = -1;
    bool lost_ = false;  // held when the login manager went away, not yet taken again
};

}  // namespace platform::host
