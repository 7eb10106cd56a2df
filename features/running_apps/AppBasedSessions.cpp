// Sessions that last while an application runs: started from the session
// picker, ended by the check that runs whenever the running applications
// change and the picked one is no longer among them.

#include <algorithm>
#include <memory>

#include "features/FeatureTrace.h"
#include "features/running_apps/RunningApps.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"

void RunningApps::showPicker(const platform::Ref<platform::ui::View>& anchor) {
    allowAppAndProcessRefresh = true;
    if (!runningAppsPopover || !anchor) {
        return;
    }
    runningAppsPopover->show(anchor->bounds(), anchor, platform::ui::RectEdge::MinY);
    if (lastSelectedApp.empty() || !runningAppsArrayController || !runningAppTable) {
        return;
    }
    const std::vector<RunningAppEntry> rows = runningAppsArrayController->arrangedObjects();
    const auto match =
        std::find_if(rows.begin(), rows.end(), [this](const RunningAppEntry& row) { return row.name == lastSelectedApp; });
    if (match != rows.end()) {
        const auto found = static_cast<size_t>(match - rows.begin());
        runningAppTable->selectRowIndexes({found}, false);
        runningAppTable->scrollRowToVisible(static_cast<int64_t>(found));
    }
}

void RunningApps::selectRunningApp(platform::Object*) {
    FeatureTrace scope(tracer_, "selectRunningApp");
    const int64_t selected = runningAppTable ? runningAppTable->selectedRow() : -1;
    const RunningAppEntry* row =
        runningAppsArrayController && selected >= 0 ? runningAppsArrayController->arrangedObjectAt(static_cast<size_t>(selected))
                                                    : nullptr;
    if (row == nullptr) {
        // No row chosen starts nothing, so the running session is left as it
        // is: a press that starts nothing must not cost the person the
        // keep-awake they have. The alert says so.
        platform_.application->beep();
        // A press while the alert is up (the picker opened again over it) is answered by that alert.
        if (sayingNoneIsChosen_) {
            return;
        }
        const auto& strings = *platform_.strings;
        auto alert = std::make_shared<platform::ui::Alert>(*platform_.application);
        alert->setMessageText(strings.localized("alert_app_select_title"));
        alert->setInformativeText(strings.localized(session_.sessionActive() ? "alert_app_select_body_session_kept"
                                                                             : "alert_app_select_body"));
        platform_.application->activate(true);
        sayingNoneIsChosen_ = true;
        alert->runModal();
        sayingNoneIsChosen_ = false;
        session_.reopenPicker();
        return;
    }

    const std::string name = row->name;
    session_.endSessionBeforeNewOne();
    lastSelectedApp = name;
    store_.setString("Last Selected App", name);
    session_.startAppBasedSession(name,
                                  platform::format("%@ %@", {name, platform_.strings->localized("act_reason_app_running")}));
    if (runningAppsPopover) {
        runningAppsPopover->close();
    }
}

void RunningApps::runChecksForAppBasedSessions() {
    FeatureTrace scope(tracer_, "runChecksForAppBasedSessions");
    session_.passTriggers();
    const std::optional<std::string> app = session_.appBasedSessionApp();
    if (!app) {
        return;
    }
    const auto runs = [&app](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), *app) != names.end();
    };
    if (runs(runningAppNames) || runs(runningProcessNames)) {
        return;
    }
    session_.tellSessionEnded(platform::format(platform_.strings->localized("app_sess_end_2"), {*app}));
    session_.endSession();
}
