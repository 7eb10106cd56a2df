// Who needs the running-application lists: an app-based session, or a
// trigger with an App criterion while triggers are on. Launches, quits and
// focus changes cost nothing beyond this decision unless one of them does.

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "platform/ui/Workspace.h"
#include "triggers/editor/TriggersPane.h"
#include "triggers/record/TriggerRecord.h"

void AppDelegate::setBoolsForAppAndProcessMonitoring() {
    debugCalled("setBoolsForAppAndProcessMonitoring");
    bool needed = korvSession && korvSession->isActive() && korvSession->isAppBased() && !korvSession->isTrigger();
    if (!needed && triggers().enabled.get() && triggers().triggers_ArrayController) {
        for (size_t index = 0; index < triggers().triggers_ArrayController->arrangedCount(); ++index) {
            const platform::Value& record = *triggers().triggers_ArrayController->arrangedObjectAt(index);
            if (record.isDictionary() && trigger::flag(record, "Enabled") && record.contains("App")) {
                needed = true;
                break;
            }
        }
    }
    runningAppAndProcessMonitoringIsNeeded = needed;
    tellWhetherProcessesAreRead();
}

void AppDelegate::tellWhetherProcessesAreRead() {
    if (platform_.workspace) {
        platform_.workspace->setBackgroundProcessesWanted(runningAppAndProcessMonitoringIsNeeded ||
                                                          runningAppsPickerIsShowing());
    }
}

bool AppDelegate::appFocusMonitoringIsNeeded() const {
    if (!triggers().enabled.get() || !triggers().triggers_ArrayController) {
        return false;
    }
    for (size_t index = 0; index < triggers().triggers_ArrayController->arrangedCount(); ++index) {
        const platform::Value& record = *triggers().triggers_ArrayController->arrangedObjectAt(index);
        if (record.contains("App") && trigger::flag(record, "Enabled") && record.contains("RequireAppFrontmost")) {
            return true;
        }
    }
    return false;
}

void AppDelegate::appQuitOrLaunched() {
    DebugScope scope(*this, "appQuitOrLaunched");
    setBoolsForAppAndProcessMonitoring();
    if (runningAppAndProcessMonitoringIsNeeded) {
        maintainRunningAppsAndProcesses(this);
        runChecksForAppBasedSessions();
    }
}

void AppDelegate::appSwitchedFocus() {
    DebugScope scope(*this, "appSwitchedFocus");
    setBoolsForAppAndProcessMonitoring();
    if (appFocusMonitoringIsNeeded()) {
        const auto frontmost = platform_.workspace ? platform_.workspace->frontmostApplication() : nullptr;
        currentFrontmostApp = frontmost ? frontmost->localizedName().value_or("") : std::string();
        runChecksForAppBasedSessions();
    }
}

