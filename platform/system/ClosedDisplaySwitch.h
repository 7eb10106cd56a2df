#pragma once

namespace platform::system {

// Closed-display mode: while on, the machine keeps running with its lid closed.
class ClosedDisplaySwitch {
public:
    virtual ~ClosedDisplaySwitch() = default;

    // Switches the mode; true when the system accepted the switch.
    virtual bool setClosedDisplayMode(bool on) = 0;
};

}  // namespace platform::system
