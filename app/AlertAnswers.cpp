// The controller's side of the auto-dismissing questions
// (interface/alerts/AutoDismissingAlerts.h): the idle reading, and the
// answers a question performs for a user who stayed away.

#include <string_view>

#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/triggers/TriggerControl.h"
#include "app/windows/WindowControl.h"
#include "platform/foundation/Object.h"
#include "app/FeatureLinks.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "interface/alerts/AutoDismissingAlerts.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"

namespace {

// The two default actions answerFor acts on; a question whose default action matches neither
// string gets no answer at all.
constexpr std::string_view kEndSessionForLowBattery = "End Session For Low Battery";
constexpr std::string_view kDisableTriggers = "Disable Triggers";

class AlertAnswers final : public AbsentUserAnswers {
public:
    explicit AlertAnswers(ControllerParts& app) : app_(app) {}

    // Returns -1 while korvValues does not exist yet, since setUpController creates it after
    // construction; otherwise it returns the system idle time as KorvValues reports it.
    int64_t idleSeconds() override { return app_.korvValues ? app_.korvValues->SystemIdleTime() : -1; }

    void answerFor(const std::string& defaultAction) override {
        if (defaultAction == kEndSessionForLowBattery) {
            endSessionForLowBattery();
        } else if (defaultAction == kDisableTriggers) {
            app_.triggerControl().switchTriggersOff();
        }
    }

private:
    // The session is killed only if it is running, but the notification is always posted, and the
    // ended-for-low-battery flag is set whenever a session object exists.
    void endSessionForLowBattery() {
        if (app_.korvSession && app_.korvSession->isActive()) {
            app_.sessions().killSession();
        }
        const auto& strings = *app_.platform().strings;
        // A threshold above 100 means: end when the adapter is disconnected.
        const std::int64_t threshold = app_.lowBattery().threshold.get();
        // Picks the message from the threshold. With a threshold of 15, "notif_batt_charge_low" is
        // formatted with 15. With 101, the fixed "notif_batt_no_ac" text is used and no number is
        // shown.
        const std::string body = threshold <= 100
                                     ? platform::format(strings.localized("notif_batt_charge_low"), {threshold})
                                     : strings.localized("notif_batt_no_ac");
        app_.notifications().tellAutoEnd(strings.localized("generic_sess_end_1"), body, "");
        if (app_.korvSession) {
            app_.korvSession->setEndedForLowBattery(true);
        }
    }

    ControllerParts& app_;
};

}  // namespace

// The returned object keeps a reference to app, so app must outlive it; AppDelegate stores it in
// alertAnswers_, ahead of the alerts_ that uses it.
std::unique_ptr<AbsentUserAnswers> makeAlertAnswers(ControllerParts& app) {
    return std::make_unique<AlertAnswers>(app);
}

// Each WindowControl method here forwards to alerts_, which must already exist; AppDelegate's
// constructor creates it.
int64_t WindowControl::runAutoDismissableAlert(const platform::Ref<KorvAlert>& alert) {
    return app_.alerts_->run(alert);
}

void WindowControl::closeCurrentAlertWithoutAction() { app_.alerts_->closeCurrentWithoutAction(); }

void WindowControl::killAlert1() { app_.alerts_->closeIfAbsent(); }

void WindowControl::killAlert2(bool force) { app_.alerts_->close(force); }
