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
    // The login manager started again and forgot the lock: a held one is
    // taken anew. Answers 1 when it was.
    int retakeLock();

private:
    void sayWhenTheDesktopHandlesTheLid();

    dbus::BusThread& bus_;
    Log& log_;
    int fd_ = -1;
};

}  // namespace platform::host
