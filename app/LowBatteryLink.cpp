// The controller's side of the low-battery rule: what the running session
// tells it.

#include <memory>

#include "app/ControllerParts.h"
#include "app/LowBatteryControl.h"
#include "app/PreferenceStore.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "interface/status/StatusMenu.h"
#include "interface/debug/DebugScope.h"
#include "app/KeepAwakeStates.h"
#include "core/ControlReads.h"
#include "features/FeatureTrace.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "interface/alerts/AutoDismissingAlerts.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"

namespace {

// Answers the low-battery feature's questions from the controller's session and power values, and
// turns its requests into controller actions. It holds a reference, so the controller must outlive
// it.
class ControllerLowBatterySession final : public LowBatterySession {
public:
    explicit ControllerLowBatterySession(ControllerParts& app) : app_(app) {}

    bool batteryInstalled() const override { return app_.batteryInstalled; }
    // These queries read false while there is no session object, so the feature can ask at any
    // time.
    bool sessionActive() const override { return app_.korvSession && app_.korvSession->isActive(); }
    bool triggerSession() const override { return app_.korvSession && app_.korvSession->isTrigger(); }
    bool endedForLowBattery() const override { return app_.korvSession && app_.korvSession->endedForLowBattery(); }
    // Without a session object the flag is not kept.
    void setEndedForLowBattery(bool ended) override {
        if (app_.korvSession) {
            app_.korvSession->setEndedForLowBattery(ended);
        }
    }
    // Gives an empty record when there are no values to read.
    PowerStateRecord powerState() const override {
        return app_.korvValues ? app_.korvValues->getCurrentPowerState() : PowerStateRecord{};
    }
    // Needs a session object. The reason is set before the start so the notification can read it
    // back; the duration passed is 0.
    void startSessionOnAdapter() override {
        const platform::StringsTable& strings = *app_.platform().strings;
        app_.korvSession->setActivationReason(strings.localized("act_reason_ac_connected"));
        app_.sessions().startSessionWithDuration(app_.status().statusItem.get(), 0);
        app_.notifications().tellAutoStart(strings.localized("notif_korv_keep_awake"),
                                           app_.korvSession->activationReason().value_or(""),
                                           preferenceStatesLine(app_), false);
    }
    void endSession() override { app_.sessions().killSession(); }
    // Abandons any alert already showing and keeps the new one as current. It returns what
    // runAutoDismissableAlert gives for it; Return is tied to ending and Escape to continuing.
    int64_t askToEndSession(const std::string& message) override {
        const platform::StringsTable& strings = *app_.platform().strings;
        platform::ui::Application& application = *app_.platform().application;
        if (app_.alerts().currentAlert) {
            app_.alerts().currentAlert->abandon();
        }
        auto alert = std::make_shared<KorvAlert>(application);
        app_.alerts().currentAlert = alert;
        alert->setAlertDefaultAction(std::string("End Session For Low Battery"));
        alert->addButtonWithTitle(strings.localized("gen_use_end_session_cap"))->setKeyEquivalent("\r");
        alert->addButtonWithTitle(strings.localized("gen_use_cont_session_cap"))->setKeyEquivalent("\x1b");
        alert->setMessageText(message);
        alert->setInformativeText(strings.localized("gen_use_cont_session"));
        alert->setAlertStyle(platform::ui::AlertStyle::Warning);
        // The app comes to the front before the alert runs, so the question is seen.
        KorvAlert::makeKorvaneFrontmost(application);
        return app_.windows().runAutoDismissableAlert(alert);
    }
    void tellSessionEnded(const std::string& subtitle) override {
        app_.notifications().tellAutoEnd(app_.platform().strings->localized("generic_sess_end_1"), subtitle, "");
    }
    // Passes the controller itself as the sender.
    void preferencesChanged() override { app_.preferences().reactToPrefsChange(&app_); }
    void trace(const char* operation, bool entering) override {
        app_.featureTracer_->trace(operation, entering);
    }

private:
    ControllerParts& app_;
};

}  // namespace

// Made with the controller: the preference panes and the status menu give it its controls.
void LowBatteryControl::makeLowBattery() {
    // The adapter is made first and kept by the controller, because LowBattery receives a
    // reference to it.
    app_.lowBatterySession_ = std::make_unique<ControllerLowBatterySession>(app_);
    app_.lowBattery_ =
        std::make_unique<LowBattery>(app_.platform(), *app_.platform().defaults, *app_.lowBatterySession_);
}
