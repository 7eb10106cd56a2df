// The processor load of the CPU criteria: sampled only while an enabled
// trigger has a CPU criterion, as the load since the previous sample.

#include <exception>

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "interface/triggers/TriggersPane.h"
#include "triggers/record/TriggerRecord.h"

void AppDelegate::checkIfCPUTimerShouldBeRunning() {
    DebugScope scope(*debugConsole_, "checkIfCPUTimerShouldBeRunning", DebugExit::EndPrefix);
    if (!triggers().triggers_ArrayController) {
        return;
    }
    for (size_t index = 0; index < triggers().triggers_ArrayController->arrangedCount(); ++index) {
        const platform::Value& record = *triggers().triggers_ArrayController->arrangedObjectAt(index);
        if (record.contains("CPU") && trigger::flag(record, "Enabled")) {
            getCPUUsage();
            return;
        }
    }
}

void AppDelegate::getCPUUsage() {
    try {
        if (!korvValues) {
            currentCPU = 0.0f;
            return;
        }
        const CPUUsageRecord usage = korvValues->getCPUUsage();
        // Counters that did not move since the previous sample measure
        // nothing: the previous load stands.
        if (usage.measured) {
            currentCPU = usage.percent;
        }
    } catch (const std::exception&) {
        currentCPU = 0.0f;
    }
}
