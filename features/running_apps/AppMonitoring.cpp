// Who needs the running-application lists: an app-based session, or a
// trigger with an App criterion while triggers are on. Launches, quits and
// focus changes cost nothing beyond this decision unless one of them does.

#include "features/FeatureTrace.h"
#include "features/running_apps/RunningApps.h"
#include "platform/ui/Workspace.h"

void RunningApps::setBoolsForAppAndProcessMonitoring() {
    FeatureTrace scope(tracer_, "setBoolsForAppAndProcessMonitoring");
    const RunningAppsFacts facts = session_.facts();
    runningAppAndProcessMonitoringIsNeeded = runningListsAreNeeded(facts);
    frontmostAppMonitoringIsNeeded = frontmostAppIsNeeded(facts);
    vuvuzodoProcessMonitoringIsNeeded = session_.companionListExists();
    tellWhetherProcessesAreRead();
}

void RunningApps::tellWhetherProcessesAreRead() {
    if (platform_.workspace) {
        platform_.workspace->setBackgroundProcessesWanted(runningAppAndProcessMonitoringIsNeeded ||
                                                          runningAppsPickerIsShowing());
    }
}

bool RunningApps::appFocusMonitoringIsNeeded() const { return frontmostAppIsNeeded(session_.facts()); }

void RunningApps::appQuitOrLaunched() {
    FeatureTrace scope(tracer_, "appQuitOrLaunched");
    setBoolsForAppAndProcessMonitoring();
    // A picker on screen lists what runs now: a launch or quit comes into its
    // rows (the person's choice kept) without a new reading of its own.
    const bool pickerShown = runningAppsPickerIsShowing();
    if (!runningAppAndProcessMonitoringIsNeeded && !pickerShown) {
        return;
    }
    takingLaunchIntoPicker_ = pickerShown;
    maintainRunningAppsAndProcesses(nullptr);
    takingLaunchIntoPicker_ = false;
    if (runningAppAndProcessMonitoringIsNeeded) {
        runChecksForAppBasedSessions();
    }
}

void RunningApps::appSwitchedFocus() {
    FeatureTrace scope(tracer_, "appSwitchedFocus");
    setBoolsForAppAndProcessMonitoring();
    if (frontmostAppMonitoringIsNeeded) {
        const auto frontmost = platform_.workspace ? platform_.workspace->frontmostApplication() : nullptr;
        currentFrontmostApp = frontmost ? frontmost->localizedName().value_or("") : std::string();
        runChecksForAppBasedSessions();
    }
}
