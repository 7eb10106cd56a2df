// Ending a single-use session when the battery runs low (or, above 100 %, as
// soon as the machine runs on battery), optionally after asking, and starting
// a new one when the adapter comes back after such an end.

#include <cctype>

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/KeepAwakeStates.h"
#include "features/low_battery/LowBatteryRule.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"

namespace ui = platform::ui;

namespace {

// Seconds between battery checks, used as the interval of the repeating timer that
// enableDisableBatteryMonitor creates.
constexpr double kBatteryCheckInterval = 30.0;

// Returns a lower-cased copy; the cast to unsigned char stops bytes above 127 from reaching
// std::tolower as negative values. The result is used to fit the threshold label into the middle
// of a sentence.
std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Runs from the repeating timer and one second after the slider settles. The timer is stopped when
// no battery is installed or the rule's box is unticked. Otherwise the current readings and boxes
// are packed into LowBatteryFacts, and lowBatteryStep chooses whether to end or ask, to restart,
// or to do nothing.
void AppDelegate::checkBattery() {
    const auto stopTimer = [this] {
        if (batteryMonitorTimer) batteryMonitorTimer->invalidate();
    };
    if (!batteryInstalled) {
        stopTimer();
        return;
    }
    const PowerStateRecord power = korvValues->getCurrentPowerState();
    if (!isTicked(pBatt_EndLowBatt)) {
        stopTimer();
        return;
    }
    // Unlike the two checks above, a missing battery reading leaves the timer running, so a later
    // tick can still act.
    if (!power.hasBattery()) {
        return;
    }
    LowBatteryFacts facts;
    // The first element is the charge and the second the power source, both truncated to integers.
    // For example, a charge of 19 with a threshold of 20, on battery, during a single-use session
    // gives EndOrAsk.
    facts.charge = static_cast<int64_t>(power.elements[0]);
    facts.onAdapter = static_cast<int64_t>(power.elements[1]) == PowerSourceOnAC;
    // Without a slider the threshold is 0, which no charge falls below and which is not above 100.
    // Every check then yields Nothing.
    facts.threshold = pBatt_EndLowBatt_Sldr ? pBatt_EndLowBatt_Sldr->integerValue() : 0;
    facts.ignoreOnAdapter = isTicked(pBatt_IgnoreOnAC);
    facts.askFirst = isTicked(pBatt_AskToEnd);
    facts.stillAsking = shouldAskToEndSessionBecauseOfLowBattery;
    facts.anySessionActive = korvSession->isActive();
    // A trigger session never counts as single-use, so only the ending rule excludes it.
    // Restarting requires that no session of any kind is running.
    facts.singleUseSessionActive = facts.anySessionActive && !korvSession->isTrigger();
    facts.endedForLowBattery = korvSession->endedForLowBattery();
    facts.restartOnAdapter = isNotOff(pBatt_RestartSessOnAC);
    switch (lowBatteryStep(facts)) {
        case LowBatteryStep::EndOrAsk:
            endSessionForLowBattery();
            break;
        case LowBatteryStep::Restart: {
            const platform::StringsTable& strings = *platform_.strings;
            // The reason is set before the start because the notification below reads it back
            // through activationReason as its subtitle.
            korvSession->setActivationReason(strings.localized("act_reason_ac_connected"));
            startSessionWithDuration(statusItem.get(), 0);
            if (isTicked(pNotif_SendOnAutoStart)) {
                deliverNotification(this, strings.localized("notif_korv_keep_awake"),
                                    korvSession->activationReason().value_or(""), preferenceStatesLine(*this),
                                    pNotif_SoundFileStart.get(), false);
            }
            // The new session takes the mark from the rule's box: the mark stays set while the box
            // is not off and is cleared otherwise.
            korvSession->setEndedForLowBattery(isNotOff(pBatt_EndLowBatt));
            break;
        }
        case LowBatteryStep::Nothing:
            break;
    }
}

// The label tells which rule is in force. updateBatterySliderLabel writes a label without '%' only
// above 100, and then the message speaks of the adapter instead of a percent. Each path ends by
// re-arming the monitor, which also runs a check at once.
void AppDelegate::endSessionForLowBattery() {
    DebugScope scope(*this, "endSessionForLowBattery");
    const platform::StringsTable& strings = *platform_.strings;
    const std::string label = pBatt_EndLowBatt_IntLabel ? pBatt_EndLowBatt_IntLabel->stringValue() : std::string();
    const bool onBatteryRule = label.find('%') == std::string::npos;
    if (isTicked(pBatt_AskToEnd)) {
        // The repeating check is stopped while the alert is up. enableDisableBatteryMonitor at the
        // end starts it again.
        if (batteryMonitorTimer) batteryMonitorTimer->invalidate();
        // An alert still open from before is abandoned, so currentAlert only ever holds the newest
        // one.
        if (currentAlert) {
            currentAlert->abandon();
        }
        auto alert = std::make_shared<KorvAlert>(*platform_.application);
        currentAlert = alert;
        alert->setAlertDefaultAction(std::string("End Session For Low Battery"));
        alert->addButtonWithTitle(strings.localized("gen_use_end_session_cap"))->setKeyEquivalent("\r");
        alert->addButtonWithTitle(strings.localized("gen_use_cont_session_cap"))->setKeyEquivalent("\x1b");
        alert->setMessageText(onBatteryRule
                                  ? platform::format(strings.localized("pref_sess_batt_is"), {lowered(label)})
                                  : platform::format(strings.localized("pref_sess_batt_is_below"), {label}));
        alert->setInformativeText(strings.localized("gen_use_cont_session"));
        alert->setAlertStyle(ui::AlertStyle::Warning);
        KorvAlert::makeKorvaneFrontmost(*platform_.application);
        const int64_t response = runAutoDismissableAlert(alert);
        // Continue: with the flag cleared and asking ticked, lowBatteryStep returns Nothing on
        // later checks instead of asking again.
        if (response == ui::AlertResponse::SecondButton) {
            shouldAskToEndSessionBecauseOfLowBattery = false;
        } else {
            // Any answer other than the second button marks the session as ended for low battery.
            // Only the first button ends it, and only if it is still running.
            if (response == ui::AlertResponse::FirstButton && korvSession->isActive()) {
                killSession();
            }
            korvSession->setEndedForLowBattery(true);
        }
    } else {
        if (korvSession->isActive()) {
            killSession();
        }
        // Above 100 the subtitle is the adapter wording; otherwise the slider's whole percent is
        // formatted into the sentence.
        const std::string subtitle =
            onBatteryRule ? strings.localized("pref_sess_nt_ac_not_connected_cap")
                          : platform::format(strings.localized("pref_sess_batt_is_below2"),
                                             {pBatt_EndLowBatt_Sldr ? pBatt_EndLowBatt_Sldr->integerValue() : 0});
        if (isTicked(pNotif_SendOnAutoEnd)) {
            deliverNotification(this, strings.localized("generic_sess_end_1"), subtitle, "", pNotif_SoundFileEnd.get(),
                                true);
        }
        korvSession->setEndedForLowBattery(true);
    }
    enableDisableBatteryMonitor(this);
}

// Any running timer is invalidated first, so repeated calls do not stack timers. With the box
// ticked, a 30-second repeating timer is added in the common modes and fired at once, so the first
// check does not wait a full interval.
void AppDelegate::enableDisableBatteryMonitor(platform::Object*) {
    DebugScope scope(*this, "enableDisableBatteryMonitor");
    if (batteryMonitorTimer) {
        batteryMonitorTimer->invalidate();
    }
    if (isTicked(pBatt_EndLowBatt)) {
        batteryMonitorTimer =
            platform_.runLoop->makeTimer(kBatteryCheckInterval, true, [this](platform::Timer&) { checkBattery(); });
        platform_.runLoop->addTimer(batteryMonitorTimer, platform::RunLoopModes::Common);
        // The local reference keeps the timer alive while it fires. fire can lead through
        // checkBattery and endSessionForLowBattery back into this method, which replaces
        // batteryMonitorTimer.
        const platform::Ref<platform::Timer> timer = batteryMonitorTimer;
        timer->fire();
    }
    reactToPrefsChange(this);
}

// Above 100 the label takes the adapter wording, and "ignore on adapter" is switched off and
// disabled. At or below 100 the label shows the truncated percent, so 19.6 gives "19%".
void AppDelegate::updateBatterySliderLabel(platform::Object*) {
    DebugScope scope(*this, "updateBatterySliderLabel");
    const platform::StringsTable& strings = *platform_.strings;
    const double value = pBatt_EndLowBatt_Sldr ? pBatt_EndLowBatt_Sldr->doubleValue() : 0.0;
    if (value > 100) {
        if (pBatt_EndLowBatt_IntLabel) pBatt_EndLowBatt_IntLabel->setStringValue(strings.localized("pref_sess_nt_ac_not_connected"));
        if (pBatt_EndLowBatt) pBatt_EndLowBatt->setTitle(platform::format("%@ ", {strings.localized("pref_sess_nt_end_when")}));
        if (pBatt_IgnoreOnAC) {
            pBatt_IgnoreOnAC->setState(ui::ControlState::Off);
            pBatt_IgnoreOnAC->setEnabled(false);
        }
    } else {
        if (pBatt_EndLowBatt) pBatt_EndLowBatt->setTitle(strings.localized("pref_sess_nt_end_if_chrg"));
        if (pBatt_EndLowBatt_IntLabel) {
            pBatt_EndLowBatt_IntLabel->setStringValue(platform::format("%i%%", {static_cast<int64_t>(value)}));
        }
        // Restarting is disabled while "ignore on adapter" is off, because below 100
        // lowBatteryStep restarts only with ignoreOnAdapter set.
        if (!isNotOff(pBatt_IgnoreOnAC) && pBatt_RestartSessOnAC) {
            pBatt_RestartSessOnAC->setState(ui::ControlState::Off);
            pBatt_RestartSessOnAC->setEnabled(false);
        }
    }
    reactToPrefsChange(this);
    // Each slider move cancels the pending check and schedules a new one a second later, so
    // dragging runs a single check after it stops. The weak pointer makes the delayed block do
    // nothing if the delegate is gone, and zero marks that nothing is pending.
    if (pendingBatteryCheck != 0) {
        platform_.runLoop->cancelPerform(pendingBatteryCheck);
    }
    const std::weak_ptr<platform::Object> controller = weak_from_this();
    pendingBatteryCheck = platform_.runLoop->performAfterDelay(1.0, [controller] {
        if (const auto app = std::static_pointer_cast<AppDelegate>(controller.lock())) {
            app->pendingBatteryCheck = 0;
            app->checkBattery();
        }
    });
}
