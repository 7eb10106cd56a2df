// The controller's side of the screen saver: what the running session tells
// it, and the operations scripts, hotkeys and the menus call by name.

#include <memory>

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/ScreenSaverControl.h"
#include "app/SessionControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "interface/debug/DebugScope.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/idle/IdleWatch.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaver.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Strings.h"
#include "triggers/record/TriggerRecord.h"

namespace {

// Answers the screen saver's questions about the running session by reading the controller's
// parts, while ScreenSaverControl builds it and passes named operations on to the ScreenSaver it
// feeds. makeScreenSaver must run first, because every other ScreenSaverControl method
// dereferences app_.screenSaver_. observeScreenSaverPreference ties the "allowed" and "delayStep"
// values to the timer, menu and label updates. The remaining methods pass straight through to
// ScreenSaver, some inside a DebugScope for the debug console.
class ControllerScreenSaverSession final : public ScreenSaverSession {
public:
    explicit ControllerScreenSaverSession(ControllerParts& app) : app_(app) {}

    bool isTrigger() const override { return app_.korvSession->isTrigger(); }
    int64_t triggerDelayStep() const override { return static_cast<int64_t>(app_.sessions().ct_ScreenSaverDelay); }
    bool triggerAllowsScreenSaver() const override { return app_.sessions().ct_AllowScrnSvr; }
    // Returns an empty Value when there is no triggers controller, no active trigger or no record
    // with that name. The loop does not stop at a match, so if several records share the name, the
    // last one wins. The global exceptions list is passed along to screenSaverSettingOf with each
    // match.
    platform::Value triggerExceptions() const override {
        platform::Value list;
        if (app_.triggers().triggers_ArrayController && app_.sessions().currentActiveTrigger) {
            for (const auto& record : app_.triggers().triggers_ArrayController->arrangedObjects()) {
                // A record whose "Name" is not a string is skipped rather than compared as empty.
                if (record["Name"].isString() && record["Name"].stringOr("") == *app_.sessions().currentActiveTrigger) {
                    list = trigger::screenSaverSettingOf(record, "Screen Saver Exceptions",
                                                         app_.screenSaver().exceptions.get());
                }
            }
        }
        return list;
    }
    uint64_t idleSeconds() const override { return app_.idleWatch().idleSeconds(); }
    uint64_t secondsSinceInput() const override { return app_.idleWatch().secondsSinceInput(); }
    bool displayJustOpened() const override { return app_.closedDisplay().displayJustOpened; }
    void endDisplayOpenedGrace() override { app_.closedDisplay().endGracePeriod(); }
    bool closedLidWithoutScreen() const override {
        // All four must hold: a laptop with its lid closed, closed-display mode enabled on the
        // session, and no external screen connected.
        return app_.thisMacIsLaptop && app_.closedDisplay().displayClosed && app_.korvSession->cdmEnabled() &&
               !app_.korvValues->isExternalScreenConnected();
    }
    std::optional<bool> remoteUserConnected() const override { return app_.korvValues->remoteUserConnection(); }
    bool screenLocked() const override { return app_.korvValues->isScreenLocked(); }
    // Refreshes the lists before reading them and turns off icon fetching for the refresh. The
    // result is application names followed by process names, with duplicates kept.
    std::vector<std::string> runningNames() override {
        RunningApps& running = app_.runningApps();
        running.getAppIcons = false;
        running.allowAppAndProcessRefresh = true;
        app_.runningApps().maintainRunningAppsAndProcesses(&app_);
        std::vector<std::string> names = running.runningAppNames;
        names.insert(names.end(), running.runningProcessNames.begin(), running.runningProcessNames.end());
        return names;
    }

private:
    // Held by reference, so the controller parts must outlive this session object.
    ControllerParts& app_;
};

}  // namespace

// Made with the controller: the preference panes give it its controls.
void ScreenSaverControl::makeScreenSaver() {
    // The session must exist before the ScreenSaver, which is given a reference to
    // *screenSaverSession_.
    app_.screenSaverSession_ = std::make_unique<ControllerScreenSaverSession>(app_);
    app_.screenSaver_ =
        std::make_unique<ScreenSaver>(app_.platform(), *app_.platform().defaults, *app_.screenSaverSession_);
}

void ScreenSaverControl::observeScreenSaverPreference() {
    // A change of the preference, from the box, a script or the quick
    // preferences alike, is a change the running session may have to follow.
    app_.screenSaver_->allowed.observe([this](const bool&, const bool&) {
        // The timer and menu state are settled first, then the general preference reaction runs on
        // top of them.
        enableDisableScreenSaverTimer(&app_);
        app_.preferences().reactToPrefsChange(&app_);
    });
    // Each step of a drag of the slider: the label follows the knob.
    app_.screenSaver_->delayStep.observe(
        [this](const int64_t&, const int64_t&) { updateScreenSaverSliderLabel(&app_); });
}

void ScreenSaverControl::setCrrntSssnVls() { app_.screenSaver_->takeSessionValues(); }

void ScreenSaverControl::checkIfScreenSaverShouldActivate() { app_.screenSaver_->startIfDue(); }

// Reads the flag that killSession clears at every end.
bool ScreenSaverControl::scrnSvrAllwdFrCrrntSssn() const { return app_.screenSaver_->sessionAllows; }

void ScreenSaverControl::updateCurrentSessionScreenSaverExceptions(platform::Object*) {
    DebugScope scope(*app_.debugConsole_, "updateCurrentSessionScreenSaverExceptions", DebugExit::EndPrefix);
    app_.screenSaver_->takeSessionExceptions();
}

// Only an active session touches the menus. A Trigger session reports that the preference does not
// reach it, and a non-Trigger session syncs the menu's box and applies it. The preference display
// is refreshed in every case, even with no session running.
void ScreenSaverControl::enableDisableScreenSaverTimer(platform::Object*) {
    DebugScope scope(*app_.debugConsole_, "enableDisableScreenSaverTimer");
    const bool allowed = app_.screenSaver_->allowed.get();
    if (app_.korvSession->isActive() && app_.korvSession->isTrigger()) {
        app_.status().handleTriggerSessionPropertyChangeFromPrefs(
            allowed, app_.platform().strings->localized("sess_is_trigger_ss_feature"),
            app_.platform().strings->localized("sess_is_trigger_ss_bttn_title"));
    } else if (app_.korvSession->isActive()) {
        // The status menu's box may not exist, so its state is set only when it does. The menu
        // handler still runs.
        if (app_.status().csMenu_AllowSS) {
            app_.status().csMenu_AllowSS->setState(allowed ? platform::ui::ControlState::On
                                                           : platform::ui::ControlState::Off);
        }
        app_.status().enableDisableScreenSaverTimerFromMenu(&app_);
    }
    app_.screenSaver_->showAllowed();
}

void ScreenSaverControl::updateScreenSaverSliderLabel(platform::Object*) {
    DebugScope scope(*app_.debugConsole_, "updateScreenSaverSliderLabel");
    app_.screenSaver_->showDelay();
}
