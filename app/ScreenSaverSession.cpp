// The controller's side of the screen saver: what the running session tells
// it, and the operations scripts, hotkeys and the menus call by name.

#include <memory>

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/idle/IdleWatch.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaver.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Strings.h"
#include "triggers/record/TriggerRecord.h"

namespace {

class ControllerScreenSaverSession final : public ScreenSaverSession {
public:
    explicit ControllerScreenSaverSession(AppDelegate& app) : app_(app) {}

    bool isTrigger() const override { return app_.korvSession->isTrigger(); }
    int64_t triggerDelayStep() const override { return static_cast<int64_t>(app_.ct_ScreenSaverDelay); }
    bool triggerAllowsScreenSaver() const override { return app_.ct_AllowScrnSvr; }
    platform::Value triggerExceptions() const override {
        platform::Value list;
        if (app_.triggers().triggers_ArrayController && app_.currentActiveTrigger) {
            for (const auto& record : app_.triggers().triggers_ArrayController->arrangedObjects()) {
                if (record["Name"].isString() && record["Name"].stringOr("") == *app_.currentActiveTrigger) {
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
        return app_.thisMacIsLaptop && app_.closedDisplay().displayClosed && app_.korvSession->cdmEnabled() &&
               !app_.korvValues->isExternalScreenConnected();
    }
    bool remoteUserConnected() const override { return app_.korvValues->isRemoteUserConnected(); }
    bool screenLocked() const override { return app_.korvValues->isScreenLocked(); }
    std::vector<std::string> runningNames() override {
        RunningApps& running = app_.runningApps();
        running.getAppIcons = false;
        running.allowAppAndProcessRefresh = true;
        app_.maintainRunningAppsAndProcesses(&app_);
        std::vector<std::string> names = running.runningAppNames;
        names.insert(names.end(), running.runningProcessNames.begin(), running.runningProcessNames.end());
        return names;
    }

private:
    AppDelegate& app_;
};

}  // namespace

// Made with the controller: the preference panes give it its controls.
void AppDelegate::makeScreenSaver() {
    screenSaverSession_ = std::make_unique<ControllerScreenSaverSession>(*this);
    screenSaver_ = std::make_unique<ScreenSaver>(platform_, *platform_.defaults, *screenSaverSession_);
}

void AppDelegate::observeScreenSaverPreference() {
    // A change of the preference, from the box, a script or the quick
    // preferences alike, is a change the running session may have to follow.
    screenSaver_->allowed.observe([this](const bool&, const bool&) {
        enableDisableScreenSaverTimer(this);
        reactToPrefsChange(this);
    });
    // Each step of a drag of the slider: the label follows the knob.
    screenSaver_->delayStep.observe([this](const int64_t&, const int64_t&) { updateScreenSaverSliderLabel(this); });
}

void AppDelegate::setCrrntSssnVls() { screenSaver_->takeSessionValues(); }

void AppDelegate::checkIfScreenSaverShouldActivate() { screenSaver_->startIfDue(); }

bool AppDelegate::scrnSvrAllwdFrCrrntSssn() const { return screenSaver_->sessionAllows; }

void AppDelegate::updateCurrentSessionScreenSaverExceptions(platform::Object*) {
    DebugScope scope(*debugConsole_, "updateCurrentSessionScreenSaverExceptions", DebugExit::EndPrefix);
    screenSaver_->takeSessionExceptions();
}

void AppDelegate::enableDisableScreenSaverTimer(platform::Object*) {
    DebugScope scope(*debugConsole_, "enableDisableScreenSaverTimer");
    const bool allowed = screenSaver_->allowed.get();
    if (korvSession->isActive() && korvSession->isTrigger()) {
        status().handleTriggerSessionPropertyChangeFromPrefs(
            allowed, platform_.strings->localized("sess_is_trigger_ss_feature"),
            platform_.strings->localized("sess_is_trigger_ss_bttn_title"));
    } else if (korvSession->isActive()) {
        if (status().csMenu_AllowSS) {
            status().csMenu_AllowSS->setState(allowed ? platform::ui::ControlState::On
                                                      : platform::ui::ControlState::Off);
        }
        status().enableDisableScreenSaverTimerFromMenu(this);
    }
    screenSaver_->showAllowed();
}

void AppDelegate::updateScreenSaverSliderLabel(platform::Object*) {
    DebugScope scope(*debugConsole_, "updateScreenSaverSliderLabel");
    screenSaver_->showDelay();
}
