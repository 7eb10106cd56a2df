#pragma once

#include <cstdint>

// The facts one battery check decides on; the threshold is the slider's
// percent, and any value above 100 means "end as soon as the machine runs on
// battery power".
struct LowBatteryFacts {
    int64_t charge = 0;  // percent, truncated
    bool onAdapter = false;
    int64_t threshold = 0;
    bool ignoreOnAdapter = false;
    bool askFirst = false;
    bool stillAsking = false;  // the user has not chosen to continue this session
    bool singleUseSessionActive = false;
    bool anySessionActive = false;
    bool endedForLowBattery = false;
    bool restartOnAdapter = false;
};

enum class LowBatteryStep { Nothing, EndOrAsk, Restart };

inline LowBatteryStep lowBatteryStep(const LowBatteryFacts& f) {
    const bool low = f.charge < f.threshold && f.threshold <= 100;
    const bool ends = f.singleUseSessionActive && ((low && (!f.onAdapter || !f.ignoreOnAdapter)) ||
                                                   (f.threshold >= 101 && !f.onAdapter));
    if (ends) {
        return !f.askFirst || f.stillAsking ? LowBatteryStep::EndOrAsk : LowBatteryStep::Nothing;
    }
    const bool restarts = !f.anySessionActive && f.onAdapter && f.endedForLowBattery && f.restartOnAdapter &&
                          ((f.charge < f.threshold && f.ignoreOnAdapter) || f.threshold >= 101);
    return restarts ? LowBatteryStep::Restart : LowBatteryStep::Nothing;
}
