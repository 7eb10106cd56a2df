// The key-value observations whose changes reach the controller's one
// handler, observeValueForKeyPath: the session record, the running
// applications and the welcome window's checkbox; and the settings whose
// changes the controller follows. Registered once at launch and
// kept for the whole run.

#include <array>

#include "app/ControllerParts.h"
#include "app/RizorAvudeControl.h"
#include "app/ScreenSaverControl.h"
#include "app/SessionControl.h"
#include "app/triggers/TriggerControl.h"
#include "app/windows/WindowControl.h"
#include "core/KorvSession.h"
#include "interface/WelcomeWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/RunningApplication.h"
#include "features/general/GeneralPreferences.h"
#include "interface/debug/DebugScope.h"
#include "app/MountTableFollowing.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/screen_lock/ScreenLock.h"
#include "interface/preferences/WithoutPanel.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/ui/Workspace.h"

namespace {

// The names of the applications in a change; null for one without a name.
platform::Value namesOf(const std::vector<platform::Ref<platform::ui::RunningApplication>>& applications) {
    platform::Value names = platform::Value::array({});
    for (const auto& application : applications) {
        if (application && application->localizedName()) {
            names.push(platform::Value(*application->localizedName()));
        } else {
            names.push(platform::Value());
        }
    }
    return names;
}

}  // namespace

void SessionControl::observeSessionAndRunningApplications() {
    if (app_.korvSession) {
        KorvSession* record = app_.korvSession.get();
        record->activeProperty().observe([this, record](const bool&, const bool& active) {
            observeValueForKeyPath("active", record, platform::Value::dictionary({{"new", active}}), nullptr);
            enableSessionButtons(app_.general_->controls, record->isActive());
        });
        // Every second of a countdown: the handler reads the record itself,
        // so the change carries no values (and the tick makes none).
        record->timeRemainingProperty().observe([this, record](const int64_t&, const int64_t&) {
            static const platform::Value kNoValues;
            observeValueForKeyPath("timeRemaining", record, kNoValues, nullptr);
        });
        record->cdmEnabledProperty().observe([this, record](const bool&, const bool& enabled) {
            observeValueForKeyPath("cdmEnabled", record, platform::Value::dictionary({{"new", enabled}}), nullptr);
        });
    }

    if (!app_.platform().workspace) {
        return;
    }
    // Observed twice, once for the applications that came and once for those
    // that went, so every change of the list reaches the handler twice.
    runningApplicationsObservations.push_back(app_.platform().workspace->observeRunningApplications(
        [this](const platform::ui::RunningApplicationsChange& change) {
            platform::Value values = platform::Value::dictionary({});
            if (!change.newValue.empty()) {
                values.set("new", namesOf(change.newValue));
            }
            observeValueForKeyPath("runningApplications", nullptr, values, runningApplicationsObservationContext());
        }));
    runningApplicationsObservations.push_back(app_.platform().workspace->observeRunningApplications(
        [this](const platform::ui::RunningApplicationsChange& change) {
            platform::Value values = platform::Value::dictionary({});
            if (!change.oldValue.empty()) {
                values.set("old", namesOf(change.oldValue));
            }
            observeValueForKeyPath("runningApplications", nullptr, values, runningApplicationsObservationContext());
        }));
}

void SessionControl::setupButtonObservers() {
    DebugScope scope(*app_.debugConsole_, "setupButtonObservers");
    const platform::Ref<platform::ui::Button> checkboxes[] = {app_.welcome().dontShowAgain};
    for (const auto& checkbox : checkboxes) {
        if (!checkbox) {
            continue;
        }
        const platform::ui::Button* observed = checkbox.get();
        const uint64_t id = checkbox->observeState([this, observed](const int& oldState, const int& newState) {
            observeValueForKeyPath("state", observed,
                                   platform::Value::dictionary({{"old", oldState}, {"new", newState}}), nullptr);
        });
        checkboxObservations.emplace_back(checkbox, id);
    }
    app_.screenSaverControl().observeScreenSaverPreference();
    // The engine, the status item and its menu follow their settings, whoever changes them.
    app_.triggers_->enabled.observe([this](const bool&, const bool&) {
        app_.triggerControl().initialTriggerValueLoad(app_.triggers_->enableBox.get());
    });
    app_.status_->followSettings();
    // The Dock icon follows its setting, whoever changes it.
    app_.general_->hideDockIcon.observe(
        [this](const int64_t&, const int64_t&) { app_.windows().showHideDockIcon(&app_); });
    // Rizor Avude follows its setting, whoever changes it (the box, a script, the quick preferences).
    app_.rizorAvude_->enabled.observe([this](const bool&, const bool&) {
        app_.rizorAvudeControl().enableDisableRizorAvude(&app_);
        followMountTable(app_);
    });
    app_.rizorAvude_->showInMenu.observe([this](const bool&, const bool&) {
        app_.rizorAvudeControl().updateRizorAvudeList(&app_);
        followMountTable(app_);
    });
    app_.lowBattery_->watchSettings();
    app_.notifications_->watchSettings();
    // A running session's display and lid follow their preferences, whoever changes them.
    app_.general_->allowDisplaySleep.observe([this](const bool&, const bool&) { enableDisableDisplaySleep(&app_); });
    app_.closedDisplay_->watchSettings();
    app_.screenLock_->watchSettings(app_.closedDisplay_->lockOnClose);
    app_.cursorMover_->watchSettings();
}
