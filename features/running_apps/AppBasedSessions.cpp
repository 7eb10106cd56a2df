// Sessions that last while an application runs: started from the session
// picker, ended by the check that runs whenever the running applications
// change and the picked one is no longer among them.

#include <algorithm>
#include <memory>

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/SessionStartCode.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"

namespace {
constexpr int64_t kShowWindowRunningApps = -3;
}

void AppDelegate::selectRunningApp(platform::Object*) {
    DebugScope scope(*this, "selectRunningApp");
    if (korvSession && korvSession->isActive()) {
        // The new session follows at once: the end gets no sound of its own.
        notifications_->allowEndSessionNotification = false;
        killSession();
        notifications_->allowEndSessionNotification = true;
    }

    const int64_t selected = runningAppTable ? runningAppTable->selectedRow() : -1;
    const RunningAppEntry* row =
        runningAppsArrayController && selected >= 0 ? runningAppsArrayController->arrangedObjectAt(static_cast<size_t>(selected))
                                                    : nullptr;
    if (row == nullptr) {
        // No row chosen: the session that was ended above stays ended.
        platform_.application->beep();
        const auto& strings = *platform_.strings;
        auto alert = std::make_shared<platform::ui::Alert>(*platform_.application);
        alert->setMessageText(strings.localized("alert_app_select_title"));
        alert->setInformativeText(strings.localized("alert_app_select_body"));
        platform_.application->activate(true);
        alert->runModal();
        // The picker opens by the tag of the status menu's running-apps item.
        auto pickerItem = status().statusMenu ? status().statusMenu->itemWithTag(kShowWindowRunningApps) : nullptr;
        if (!pickerItem) {
            pickerItem = std::make_shared<platform::ui::MenuItem>();
            pickerItem->setTag(kShowWindowRunningApps);
        }
        showAnyWindow(pickerItem.get());
        return;
    }

    const std::string name = row->name;
    lastSelectedApp = name;
    if (defaults) {
        defaults->setString("Last Selected App", name);
    }
    korvSession->setActivationReason(
        platform::format("%@ %@", {name, platform_.strings->localized("act_reason_app_running")}));
    korvSession->setAppBased(true);
    korvSession->setSessionApp(name);
    startSessionWithDuration(status().statusMenu.get(), SessionStartAppBased);
    if (runningAppsPopover) {
        runningAppsPopover->close();
    }
}

void AppDelegate::runChecksForAppBasedSessions() {
    DebugScope scope(*this, "runChecksForAppBasedSessions");
    if (triggerTimer && triggerTimer->isValid()) {
        const platform::Ref<platform::Timer> engine = triggerTimer;
        engine->fire();
    }
    if (!korvSession || !korvSession->isActive() || !korvSession->isAppBased()) {
        return;
    }
    const std::string app = korvSession->sessionApp().value_or("");
    const auto runs = [&app](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), app) != names.end();
    };
    if (runs(runningAppNames) || runs(runningProcessNames)) {
        return;
    }
    const auto& strings = *platform_.strings;
    notifications_->tellAutoEnd(strings.localized("generic_sess_end_1"),
                                platform::format(strings.localized("app_sess_end_2"), {app}), "");
    killSession();
}
