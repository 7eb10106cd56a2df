#pragma once


class ControllerParts;

// The low-battery rule, made and joined to the controller. Main thread only.
class LowBatteryControl {
public:
    explicit LowBatteryControl(ControllerParts& app) : app_(app) {}

    // --- app/LowBatteryLink.cpp: the low-battery rule (features/low_battery/) ------
    void makeLowBattery();

private:
    ControllerParts& app_;
};
