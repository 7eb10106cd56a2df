// The status menu's quick preferences: checkboxes that mirror preference
// checkboxes, so preferences can be changed without the preferences window.
// Opening the menu shows the settings in them; a click stores them back, and
// the observers of the settings react as to a change in the window. A checkbox tagged 1 also reaches the running session; in a
// Trigger session it cannot, and the user is told so.

#include <memory>
#include <string>
#include <string_view>

#include "core/ControlReads.h"
#include "core/KorvSession.h"
#include "core/PreferenceKeys.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/general/GeneralPreferences.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "interface/alerts/KorvAlert.h"
#include "interface/debug/DebugScope.h"
#include "interface/status/StatusMenu.h"
#include "interface/status/StatusMenuSession.h"
#include "interface/status/StatusMenuWindows.h"
#include "platform/Platform.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/TimeUnits.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;

namespace {

using platform::kSecondsPerHour;
using platform::kSecondsPerMinute;

constexpr int64_t kActsOnSessionTag = 1;
constexpr int64_t kLowBatteryMaximumPercent = 100;

void showSetting(const platform::Ref<ui::Button>& box, bool on) {
    if (box) {
        box->setState(on ? ui::ControlState::On : ui::ControlState::Off);
    }
}

}  // namespace

void StatusMenu::synchronizeQuickPreferences() {
    const auto& strings = *platform_.strings;
    if (qp_AllwDsplySlp) {
        qp_AllwDsplySlp->setState(features_.general.allowDisplaySleep.get() ? ui::ControlState::On : ui::ControlState::Off);
    }
    if (qp_AllwSysSlpClsdDsply) {
        qp_AllwSysSlpClsdDsply->setState(features_.closedDisplay.allowSleep.get() ? ui::ControlState::On
                                                                               : ui::ControlState::Off);
    }
    if (qp_AllwScrnSvr) {
        qp_AllwScrnSvr->setState(features_.screenSaver.allowed.get() ? ui::ControlState::On : ui::ControlState::Off);
        qp_AllwScrnSvr->setTitle(
            calculateScreenSaverDelayStringForButton(static_cast<double>(features_.screenSaver.delayStep.get())));
    }

    const LowBattery& battery = features_.lowBattery;
    if (const auto& quickToggle = battery.controls.quickToggle) {
        quickToggle->setState(battery.endOnLowBattery.get() ? ui::ControlState::On : ui::ControlState::Off);
        // Past the last percentage the threshold means: end when the adapter goes.
        quickToggle->setTitle(battery.threshold.get() <= kLowBatteryMaximumPercent
                                  ? platform::format(strings.localized("qp_bttn_end_sess_low_batt_title"),
                                                     {battery.thresholdText()})
                                  : strings.localized("qp_bttn_end_sess_ac_discon_title"));
    }

    if (const auto& qp_LckScrn = features_.screenLock.controls.quickPreference) {
        // Each tick would only be taken back with an alert; a box the launch
        // took away for good (disabled, on an older system) stays away.
        qp_LckScrn->setHidden(!features_.screenLock.canBeOffered() || !qp_LckScrn->isEnabled());
    }
    if (const auto& qp_LckScrn = features_.screenLock.controls.quickPreference; qp_LckScrn && !qp_LckScrn->isHidden()) {
        qp_LckScrn->setState(features_.screenLock.afterInactivity.get() ? ui::ControlState::On : ui::ControlState::Off);
        const int64_t seconds = features_.screenLock.inactivityDelay.get();
        qp_LckScrn->setTitle(seconds < kSecondsPerHour ? platform::format(strings.localized("qp_bttn_lck_scrn_title"),
                                                                {seconds / kSecondsPerMinute, strings.localized("duration_abbrv_minutes_m")})
                                             : platform::format(strings.localized("qp_bttn_lck_scrn_title"),
                                                                {seconds / kSecondsPerHour, strings.localized("duration_abbrv_hours_h")}));
    }

    features_.cursorMover.showQuickToggle();

    showSetting(qp_ShwSssnTmRmng, showTime.get());
    showSetting(qp_EnblTrggs, features_.triggersEnabled.get());
    if (features_.rizorAvude.quickPreferenceBox) {
        features_.rizorAvude.quickPreferenceBox->setState(features_.rizorAvude.enabled.get() ? ui::ControlState::On
                                                                                       : ui::ControlState::Off);
    }
}

void StatusMenu::followQuickPreferences() {
    if (!platform_.defaults || quickPreferencesObservation_ != 0) {
        return;
    }
    // Each box but the one a person just clicked already shows its setting,
    // so a change heard while the action stores them loses no click.
    quickPreferencesObservation_ =
        platform_.defaults->addChangeObserver([this](std::string_view) { synchronizeQuickPreferences(); });
    synchronizeQuickPreferences();
}

void StatusMenu::quickPrefsAction(platform::Object* sender) {
    DebugScope scope(console_, "quickPrefsAction");
    const auto* box = dynamic_cast<const ui::Button*>(sender);
    const bool actsOnSession = box != nullptr && box->tag() == kActsOnSessionTag;
    const bool triggerRunning = sessionIsRunning() && session_.record()->isTrigger();
    const uint64_t warningsBefore = triggerSessionWarnings_;

    // Display sleep, closed-display sleep and the screen saver reach the running
    // session through their settings' reactions, which in a Trigger session warn
    // where the new preference differs from what the session does (the screen
    // saver's at every change).
    if (qp_AllwDsplySlp) {
        features_.general.allowDisplaySleep.set(isNotOff(qp_AllwDsplySlp));
    }
    if (qp_AllwSysSlpClsdDsply) {
        features_.closedDisplay.allowSleep.set(qp_AllwSysSlpClsdDsply->state() != ui::ControlState::Off);
    }
    if (qp_AllwScrnSvr) {
        features_.screenSaver.allowed.set(isNotOff(qp_AllwScrnSvr));
    }
    if (const auto& quickToggle = features_.lowBattery.controls.quickToggle) {
        features_.lowBattery.endOnLowBattery.set(isNotOff(quickToggle));
    }

    // A click in a Trigger session is answered by one warning: here, unless a
    // setting's reaction gave it already.
    if (actsOnSession && triggerRunning && triggerSessionWarnings_ == warningsBefore) {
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
    }

    const auto& qp_LckScrn = features_.screenLock.controls.quickPreference;
    if (qp_LckScrn && !qp_LckScrn->isHidden()) {
        features_.screenLock.afterInactivity.set(isNotOff(qp_LckScrn));
    }
    if (qp_ShwSssnTmRmng) {
        showTime.set(isNotOff(qp_ShwSssnTmRmng));
    }
    const auto& qp_MvCrsr = features_.cursorMover.controls.quickToggle;
    if (qp_MvCrsr) {
        features_.cursorMover.moves.set(isNotOff(qp_MvCrsr));
    }

    if (qp_EnblTrggs) {
        features_.triggersEnabled.set(isNotOff(qp_EnblTrggs));
    }
    if (features_.rizorAvude.quickPreferenceBox) {
        features_.rizorAvude.enabled.set(isNotOff(features_.rizorAvude.quickPreferenceBox));
    }
    windows_.reactToPrefsChange();
}

void StatusMenu::handleTriggerSessionPropertyChangeFromPrefs(bool newState, const std::string& featureName,
                                                             const std::string& menuItemTitle) {
    DebugScope scope(console_, "handleTriggerSessionPropertyChangeFromPrefs", DebugExit::EndPrefix);
    ++triggerSessionWarnings_;
    const auto& strings = *platform_.strings;
    const std::string allowWord = strings.localized(newState ? "gen_use_allow" : "gen_use_prevent");
    const std::string checkWord = strings.localized(newState ? "gen_use_check" : "gen_use_uncheck");
    if (statusMenu) {
        statusMenu->cancelTracking();
    }
    if (triggerSessionWarningUp_ ||
        (platform_.defaults && platform_.defaults->boolForKey(PrefKey::SuppressTriggerSessionPrefsChangeWarning))) {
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
    triggerSessionWarningUp_ = true;
    alert->runModal();
    triggerSessionWarningUp_ = false;
    if (platform_.defaults) {
        platform_.defaults->setBool(PrefKey::SuppressTriggerSessionPrefsChangeWarning,
                               alert->suppressionButton()->state() == ui::ControlState::On);
    }
}
