#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"

class ControllerParts;
class KorvAlert;
class TriggerWakeups;

// The trigger engine's side of the controller: its switch, evaluation pass,
// inputs, processor sampling and timed disabling. Main thread only.
class TriggerControl {
public:
    explicit TriggerControl(ControllerParts& app) : app_(app) {}

    // --- app/triggers/TriggerEngine.cpp: the evaluation pass --------------------
    void checkForTriggerActivation();

    // --- app/triggers/CPUSampling.cpp: the processor load of the CPU criteria ----
    void checkIfCPUTimerShouldBeRunning();
    void getCPUUsage();

    // --- app/triggers/TriggerInputs.cpp: the inputs the engine reads ------------
    // Seeds the stored inputs (network, displays, power) when triggers go on.
    void readTriggerInputs();

    // --- app/triggers/TriggerSwitch.cpp: the trigger engine's master switch -----
    void initialTriggerValueLoad(platform::Object* sender);

    // --- app/triggers/TriggerDisabling.cpp: switching Triggers off for a while ---
    void askToDisableTriggers();
    bool isAskingToDisableTriggers() const;
    void reEnableTriggers(platform::Object* sender);
    // Unticks the switch and runs it.
    void switchTriggersOff();
    void armTriggerReenable(int64_t seconds);

    float currentCPU = 0.0f;  // processor load in percent of the last sample

    // --- Triggers: the engine's switch and its list --------------------------------
    platform::Ref<platform::Timer> triggerTimer;  // valid exactly while Triggers are on; fire() runs a pass
    std::shared_ptr<TriggerWakeups> triggerWakeups;  // when the engine passes besides its inputs' notices
    platform::Ref<platform::Timer> reenableTriggersTimer;  // runs while a timed disable waits to end
    platform::Date reenableTriggersDate;  // when the pending re-enable switches Triggers on
    double currentBatteryCharge = 0;      // power inputs of the triggers
    int64_t powerAdapterIsConnected = 0;  // PowerSourceKind

private:
    ControllerParts& app_;
    platform::Ref<KorvAlert> disableQuestion_;  // the last disable-Triggers question asked
};
