// The status menu's quick preferences: checkboxes that mirror preference
// checkboxes, so preferences can be changed without the preferences window.
// Opening the menu copies the preferences into them; a click copies them
// back, and the observers of the preference checkboxes react as to a change
// in the window. A checkbox tagged 1 also reaches the running session; in a
// Trigger session it cannot, and the user is told so.

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/GeneralPreferences.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/PreferenceKeys.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/foundation/TimeUnits.h"

namespace ui = platform::ui;

namespace {

using platform::kSecondsPerHour;
using platform::kSecondsPerMinute;

constexpr int64_t kActsOnSessionTag = 1;
constexpr int64_t kLowBatteryMaximumPercent = 100;

void copyState(const platform::Ref<ui::Button>& from, const platform::Ref<ui::Button>& to) {
    if (from && to) {
        to->setState(from->state());
    }
}

}  // namespace

void AppDelegate::synchronizeQuickPreferences() {
    const auto& strings = *platform_.strings;
    if (qp_AllwDsplySlp) {
        qp_AllwDsplySlp->setState(general_->allowDisplaySleep.get() ? ui::ControlState::On : ui::ControlState::Off);
    }
    if (qp_AllwSysSlpClsdDsply) {
        qp_AllwSysSlpClsdDsply->setState(closedDisplay().allowSleep.get() ? ui::ControlState::On : ui::ControlState::Off);
    }
    if (qp_AllwScrnSvr) {
        qp_AllwScrnSvr->setState(screenSaver_->allowed.get() ? ui::ControlState::On : ui::ControlState::Off);
        qp_AllwScrnSvr->setTitle(
            calculateScreenSaverDelayStringForButton(static_cast<double>(screenSaver_->delayStep.get())));
    }

    const LowBattery& battery = *lowBattery_;
    if (const auto& quickToggle = battery.controls.quickToggle) {
        quickToggle->setState(battery.endOnLowBattery.get() ? ui::ControlState::On : ui::ControlState::Off);
        // Past the last percentage the threshold means: end when the adapter goes.
        quickToggle->setTitle(battery.threshold.get() <= kLowBatteryMaximumPercent
                                  ? platform::format(strings.localized("qp_bttn_end_sess_low_batt_title"),
                                                     {battery.thresholdText()})
                                  : strings.localized("qp_bttn_end_sess_ac_discon_title"));
    }

    if (const auto& qp_LckScrn = screenLock_->controls.quickPreference; qp_LckScrn && !qp_LckScrn->isHidden()) {
        qp_LckScrn->setState(screenLock_->afterInactivity.get() ? ui::ControlState::On : ui::ControlState::Off);
        const int64_t seconds = screenLock_->inactivityDelay.get();
        qp_LckScrn->setTitle(seconds < kSecondsPerHour ? platform::format(strings.localized("qp_bttn_lck_scrn_title"),
                                                                {seconds / kSecondsPerMinute, strings.localized("duration_abbrv_minutes_m")})
                                             : platform::format(strings.localized("qp_bttn_lck_scrn_title"),
                                                                {seconds / kSecondsPerHour, strings.localized("duration_abbrv_hours_h")}));
    }

    cursorMover_->showQuickToggle();

    copyState(pAppr_ShowTimeBar, qp_ShwSssnTmRmng);
    copyState(globalEnableTriggers, qp_EnblTrggs);
    if (rizorAvude().quickPreferenceBox) {
        rizorAvude().quickPreferenceBox->setState(rizorAvude().enabled.get() ? ui::ControlState::On
                                                                             : ui::ControlState::Off);
    }
}

void AppDelegate::quickPrefsAction(platform::Object* sender) {
    DebugScope scope(*this, "quickPrefsAction");
    const auto* box = dynamic_cast<const ui::Button*>(sender);
    const bool actsOnSession = box != nullptr && box->tag() == kActsOnSessionTag;
    const bool triggerRunning = korvSession && korvSession->isActive() && korvSession->isTrigger();

    if (qp_AllwDsplySlp) {
        general_->allowDisplaySleep.set(isNotOff(qp_AllwDsplySlp));
    }
    if (qp_AllwSysSlpClsdDsply) {
        closedDisplay().allowSleep.set(qp_AllwSysSlpClsdDsply->state() != ui::ControlState::Off);
    }
    if (qp_AllwScrnSvr) {
        screenSaver_->allowed.set(isNotOff(qp_AllwScrnSvr));
    }
    if (const auto& quickToggle = lowBattery_->controls.quickToggle) {
        lowBattery_->endOnLowBattery.set(isNotOff(quickToggle));
    }

    if (actsOnSession && triggerRunning) {
        const auto& strings = *platform_.strings;
        std::string feature;
        std::string buttonTitle;
        if (isSender(sender, qp_AllwDsplySlp)) {
            feature = strings.localized("sess_is_trigger_ds_feature");
            buttonTitle = strings.localized("sess_is_trigger_ds_bttn_title");
        } else if (isSender(sender, qp_AllwSysSlpClsdDsply)) {
            feature = strings.localized("sess_is_trigger_cdm_feature");
            buttonTitle = strings.localized("sess_is_trigger_cdm_bttn_title");
        } else if (isSender(sender, qp_AllwScrnSvr)) {
            feature = strings.localized("sess_is_trigger_ss_feature");
            buttonTitle = strings.localized("sess_is_trigger_ss_bttn_title");
        }
        handleTriggerSessionPropertyChangeFromPrefs(box->state() != ui::ControlState::Off, feature, buttonTitle);
    } else if (actsOnSession) {
        if (isSender(sender, qp_AllwDsplySlp)) {
            enableDisableDisplaySleep(this);
        } else if (isSender(sender, qp_AllwSysSlpClsdDsply)) {
            enableDisableLidSleep(this);
        } else if (isSender(sender, qp_AllwScrnSvr)) {
            enableDisableScreenSaverTimer(this);
        }
    }

    const auto& qp_LckScrn = screenLock_->controls.quickPreference;
    if (qp_LckScrn) {
        screenLock_->afterInactivity.set(isNotOff(qp_LckScrn));
    }
    copyState(qp_ShwSssnTmRmng, pAppr_ShowTimeBar);
    const auto& qp_MvCrsr = cursorMover_->controls.quickToggle;
    if (qp_MvCrsr) {
        cursorMover_->moves.set(isNotOff(qp_MvCrsr));
    }
    if (isSender(sender, qp_LckScrn)) {
        enableDisableScreenLock(this);
    } else if (isSender(sender, qp_MvCrsr)) {
        updateMouseMoveUI(this);
    }

    copyState(qp_EnblTrggs, globalEnableTriggers);
    if (rizorAvude().quickPreferenceBox) {
        rizorAvude().enabled.set(isNotOff(rizorAvude().quickPreferenceBox));
    }
    reactToPrefsChange(this);
}

void AppDelegate::handleTriggerSessionPropertyChangeFromPrefs(bool newState, const std::string& featureName,
                                                              const std::string& menuItemTitle) {
    DebugScope scope(*this, "handleTriggerSessionPropertyChangeFromPrefs", DebugExit::EndPrefix);
    const auto& strings = *platform_.strings;
    const std::string allowWord = strings.localized(newState ? "gen_use_allow" : "gen_use_prevent");
    const std::string checkWord = strings.localized(newState ? "gen_use_check" : "gen_use_uncheck");
    if (statusMenu) {
        statusMenu->cancelTracking();
    }
    if (defaults && defaults->boolForKey(PrefKey::SuppressTriggerSessionPrefsChangeWarning)) {
        return;
    }

    auto alert = std::make_shared<ui::Alert>(*platform_.application);
    alert->setMessageText(strings.localized("sess_is_trigger_title"));
    alert->setInformativeText(platform::format(strings.localized("sess_is_trigger_body"),
                                               {featureName, allowWord, featureName, checkWord, menuItemTitle}));
    alert->setShowsSuppressionButton(true);
    alert->suppressionButton()->setTitle(strings.localized("alert_dont_show_type_again"));
    alert->addButtonWithTitle(strings.localized("alert_ok_button_title"));
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
    alert->runModal();
    if (defaults) {
        defaults->setBool(PrefKey::SuppressTriggerSessionPrefsChangeWarning,
                          alert->suppressionButton()->state() == ui::ControlState::On);
    }
}
