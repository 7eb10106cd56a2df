/*
 * Runs one KorvAlert at a time as a modal session with a repeating 60-second timer added only to
 * the modal-panel run-loop mode. Each tick calls closeIfAbsent, which asks AbsentUserAnswers for a
 * fresh idle reading and lets close(false) go on only past the threshold. Closing hides and closes
 * the window, ends the modal session if it is still up, stops the timer, hands the alert's default
 * action to answerFor and clears currentAlert. After a button answer, currentAlert still refers to
 * the answered alert until the next run or closeCurrentWithoutAction.
 */
#include "interface/alerts/AutoDismissingAlerts.h"

#include "features/FeatureTrace.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"

namespace {
// The tick period equals the absence threshold. A user who touches the computer 30 seconds after
// the question appears reads 30 at the first tick and stays. At the 120-second tick they read 90
// and the question closes, so closing comes between 60 and 120 seconds after the last activity.
constexpr double kAlertCheckInterval = 60.0;
constexpr int64_t kAbsentAfterSeconds = 60;
}  // namespace

AutoDismissingAlerts::AutoDismissingAlerts(platform::Platform& platform, AbsentUserAnswers& answers,
                                           FeatureTracer& tracer)
    : platform_(platform), answers_(answers), tracer_(tracer) {}

// The timer's closure captures this, so the repeating timer is stopped before the object goes
// away.
AutoDismissingAlerts::~AutoDismissingAlerts() {
    if (alertTimer) {
        alertTimer->invalidate();
    }
}

int64_t AutoDismissingAlerts::run(const platform::Ref<KorvAlert>& alert) {
    // Running the same alert again keeps it. A different one still referenced is closed by force
    // with its action cleared, so that action is never performed.
    if (currentAlert && currentAlert != alert) {
        closeCurrentWithoutAction();
    }
    currentAlert = alert;
    if (alertTimer) {
        alertTimer->invalidate();
    }
    // Without a screen nobody will ever answer: the question takes at once
    // the answer it would take for a user who stays away.
    if (!platform_.application->isAttended() && !alert->alertDefaultAction().value_or(std::string()).empty()) {
        platform_.log->write("An alert nobody can answer took its default answer: " + alert->messageText());
        // Forcing skips the idle test, so the default action is performed at once. The abort
        // response tells the caller that no button answered.
        close(true);
        return platform::kModalResponseAbort;
    }
    // Because it is added in the modal-panel mode only, the timer fires only inside runModal's
    // loop below.
    alertTimer = platform_.runLoop->makeTimer(kAlertCheckInterval, true, [this](platform::Timer&) { closeIfAbsent(); },
                                              platform::Value());
    platform_.runLoop->addTimer(alertTimer, platform::RunLoopMode::ModalPanel);
    const int64_t response = alert->runModal();
    // The timer is stopped whichever way runModal ended, whether by a button or by abortModal from
    // close.
    if (alertTimer) {
        alertTimer->invalidate();
    }
    return response;
}

void AutoDismissingAlerts::closeCurrentWithoutAction() {
    if (!currentAlert) {
        return;
    }
    // Emptying the action first makes close hand answerFor the empty text, which performs nothing
    // further.
    currentAlert->setAlertDefaultAction(std::string());
    close(true);
}

void AutoDismissingAlerts::closeIfAbsent() {
    FeatureTrace trace(tracer_, "killAlert1");
    close(false);
}

void AutoDismissingAlerts::close(bool force) {
    FeatureTrace trace(tracer_, "killAlert2");
    // A fresh sample: the idle sampler's stored value may be minutes old, and
    // it runs only during some sessions. An unreadable one is no idleness.
    if (!force && answers_.idleSeconds() < kAbsentAfterSeconds) {
        return;
    }
    const platform::Ref<KorvAlert> alert = currentAlert;
    if (alert) {
        alert->window()->orderOut();
        alert->window()->close();
        // The modal session is aborted only while the alert is still running. On the unattended
        // path it was never run.
        if (alert->isUp()) {
            platform_.application->abortModal();
        }
        alert->setShowsSuppressionButton(false);
    }
    if (alertTimer) {
        alertTimer->invalidate();
    }
    // With no alert, answerFor still runs, with the empty text.
    answers_.answerFor(alert ? alert->alertDefaultAction().value_or(std::string()) : std::string());
    currentAlert = nullptr;
}
