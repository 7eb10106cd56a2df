#pragma once

#include "platform/sim/CallRecord.h"
#include "platform/system/ClosedDisplaySwitch.h"

namespace platform::sim {

// Closed-display mode as a flag. A refused switch leaves the mode as it was.
class SimClosedDisplaySwitch : public system::ClosedDisplaySwitch {
public:
    bool setClosedDisplayMode(bool on) override {
        record_.note(on ? "set on" : "set off");
        if (fails_) {
            return false;
        }
        on_ = on;
        return true;
    }

    bool isOn() const { return on_; }
    // Every later switch is refused while set.
    void setFails(bool fails) { fails_ = fails; }

    const CallRecord& record() const { return record_; }

private:
    bool on_ = false;
    bool fails_ = false;
    CallRecord record_;
};

}  // namespace platform::sim
