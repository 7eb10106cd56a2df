// The processor load of the CPU criteria: sampled only while an enabled
// trigger has a CPU criterion, as the load since the previous sample.

#include <exception>

#include "app/ControllerParts.h"
#include "app/triggers/TriggerControl.h"
#include "platform/foundation/Value.h"
#include "interface/debug/DebugScope.h"
#include "interface/triggers/TriggersPane.h"
#include "triggers/record/TriggerRecord.h"

void TriggerControl::checkIfCPUTimerShouldBeRunning() {
    DebugScope scope(*app_.debugConsole_, "checkIfCPUTimerShouldBeRunning", DebugExit::EndPrefix);
    if (!app_.triggers().triggers_ArrayController) {
        return;
    }
    for (size_t index = 0; index < app_.triggers().triggers_ArrayController->arrangedCount(); ++index) {
        const platform::Value& record = *app_.triggers().triggers_ArrayController->arrangedObjectAt(index);
        if (record.contains("CPU") && trigger::flag(record, "Enabled")) {
            getCPUUsage();
            return;
        }
    }
}

void TriggerControl::getCPUUsage() {
    try {
        if (!app_.korvValues) {
            currentCPU = 0.0f;
            return;
        }
        const CPUUsageRecord usage = app_.korvValues->getCPUUsage();
        // Counters that did not move since the previous sample measure
        // nothing: the previous load stands.
        if (usage.measured) {
            currentCPU = usage.percent;
        }
    } catch (const std::exception&) {
        currentCPU = 0.0f;
    }
}
