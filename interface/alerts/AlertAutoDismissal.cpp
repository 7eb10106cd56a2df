// Questions that may be asked while nobody is at the computer (low battery,
// switching Triggers off, a stalled download) close themselves after a
// minute of inactivity and perform the answer they carry. The timer runs in
// the modal-panel mode only, so it ticks only while such a question is up.

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;

namespace {
constexpr double kAlertCheckInterval = 60.0;
constexpr int64_t kAbsentAfterSeconds = 60;

constexpr std::string_view kEndSessionForLowBattery = "End Session For Low Battery";
constexpr std::string_view kDisableTriggers = "Disable Triggers";

void endSessionAsTheLowBatteryQuestionWould(AppDelegate& app) {
    if (app.korvSession && app.korvSession->isActive()) {
        app.killSession();
    }
    const auto& strings = *app.platform().strings;
    // A threshold above 100 means: end when the adapter is disconnected.
    const std::int64_t threshold = app.lowBattery().threshold.get();
    const std::string body = threshold <= 100
                                 ? platform::format(strings.localized("notif_batt_charge_low"), {threshold})
                                 : strings.localized("notif_batt_no_ac");
    app.notifications().tellAutoEnd(strings.localized("generic_sess_end_1"), body, "");
    if (app.korvSession) {
        app.korvSession->setEndedForLowBattery(true);
    }
}
}  // namespace

int64_t AppDelegate::runAutoDismissableAlert(const platform::Ref<KorvAlert>& alert) {
    if (currentAlert && currentAlert != alert) {
        closeCurrentAlertWithoutAction();
    }
    currentAlert = alert;
    if (alertTimer) {
        alertTimer->invalidate();
    }
    // Without a screen nobody will ever answer: the question takes at once
    // the answer it would take for a user who stays away.
    if (!platform_.application->isAttended() && !alert->alertDefaultAction().value_or(std::string()).empty()) {
        platform_.log->write("An alert nobody can answer took its default answer: " + alert->messageText());
        killAlert2(true);
        return platform::kModalResponseAbort;
    }
    alertTimer = platform_.runLoop->makeTimer(kAlertCheckInterval, true, [this](platform::Timer&) { killAlert1(); },
                                              platform::Value());
    platform_.runLoop->addTimer(alertTimer, platform::RunLoopMode::ModalPanel);
    const int64_t response = alert->runModal();
    if (alertTimer) {
        alertTimer->invalidate();
    }
    return response;
}

void AppDelegate::closeCurrentAlertWithoutAction() {
    if (!currentAlert) {
        return;
    }
    currentAlert->setAlertDefaultAction(std::string());
    killAlert2(true);
}

void AppDelegate::killAlert1() {
    DebugScope scope(*this, "killAlert1");
    killAlert2(false);
}

void AppDelegate::killAlert2(bool force) {
    DebugScope scope(*this, "killAlert2");
    if (!force) {
        // A fresh sample: the idle sampler's stored value may be minutes old,
        // and it runs only during some sessions. An unreadable one is no idleness.
        const int64_t idle = korvValues ? korvValues->SystemIdleTime() : -1;
        if (idle < kAbsentAfterSeconds) {
            return;
        }
    }
    const platform::Ref<KorvAlert> alert = currentAlert;
    if (alert) {
        alert->window()->orderOut();
        alert->window()->close();
        if (alert->isUp()) {
            platform_.application->abortModal();
        }
        alert->setShowsSuppressionButton(false);
    }
    if (alertTimer) {
        alertTimer->invalidate();
    }
    const std::string action = alert ? alert->alertDefaultAction().value_or(std::string()) : std::string();
    if (action == kEndSessionForLowBattery) {
        endSessionAsTheLowBatteryQuestionWould(*this);
    } else if (action == kDisableTriggers) {
        switchTriggersOff();
    }
    currentAlert = nullptr;
}
