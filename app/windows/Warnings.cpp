// The closed-display warning, shown when closed-display mode is switched on
// unless the user asked not to see it again, and the reset of every
// remembered do-not-ask-again answer.

#include <memory>

#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Alert.h"
#include "interface/debug/DebugScope.h"
#include "core/PreferenceKeys.h"
#include "interface/WebLinks.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;

// The status menu stops tracking even when the warning is suppressed, so the menu closes either
// way.
void WindowControl::warnAboutClosedDisplaySleep() {
    DebugScope scope(*app_.debugConsole_, "warnAboutClosedDisplaySleep");
    if (app_.status().statusMenu) {
        app_.status().statusMenu->cancelTracking();
    }
    // Without defaults no warning is shown, since the answer could not be stored.
    if (!app_.defaults || app_.defaults->boolForKey(PrefKey::SuppressClosedDisplayWarning)) {
        return;
    }
    const auto& strings = *app_.platform().strings;
    // A plain alert: this one waits for an answer however long it takes.
    auto warning = std::make_shared<ui::Alert>(*app_.platform().application);
    warning->setAlertStyle(ui::AlertStyle::Critical);
    warning->setMessageText(strings.localized("cdm_warning_title"));
    warning->setInformativeText(strings.localized("cdm_warning_body"));
    warning->setShowsSuppressionButton(true);
    warning->suppressionButton()->setTitle(strings.localized("alert_dont_show_again"));
    // The box starts Off at each showing.
    warning->suppressionButton()->setState(ui::ControlState::Off);
    warning->addButtonWithTitle(strings.localized("alert_ok_button_title"));
    warning->addButtonWithTitle(strings.localized("alert_get_korv_vuvuzodo_button_title"));
    KorvAlert::makeKorvaneFrontmost(*app_.platform().application);
    closedDisplayWarning_ = warning;
    // Any answer other than the first button opens the companion download page. With the two
    // buttons added, that is the second one.
    if (warning->runModal() != ui::AlertResponse::FirstButton) {
        openWebPage(app_.platform(), WebPage::CompanionDownload);
    }
    // Written after every answer. A ticked box stores true, and the check above then returns early
    // at every later call.
    app_.defaults->setBool(PrefKey::SuppressClosedDisplayWarning,
                           warning->suppressionButton()->state() == ui::ControlState::On);
}

// False before any warning was shown; afterwards true only while the last one is still up.
bool WindowControl::isWarningAboutClosedDisplaySleep() const {
    return closedDisplayWarning_ && closedDisplayWarning_->isUp();
}

void WindowControl::resetAllWarnings(platform::Object*) {
    DebugScope scope(*app_.debugConsole_, "resetAllWarnings");
    if (!app_.defaults) {
        return;
    }
    // DisableTriggers is removed rather than set, so the key reads as unset; the other four are
    // written outright.
    app_.defaults->removeObject(PrefKey::DisableTriggers);
    app_.defaults->setBool(PrefKey::ShowDownloadTimeout, true);
    app_.defaults->setBool(PrefKey::ShowWelcomeWindow, true);
    app_.defaults->setBool(PrefKey::SuppressClosedDisplayWarning, false);
    app_.defaults->setBool(PrefKey::SuppressTriggerSessionPrefsChangeWarning, false);
    // A confirmation alert follows the reset.
    KorvAlert::displayAlert(app_.platform(), app_.platform().strings->localized("warn_diag_reset_conf_title"),
                            app_.platform().strings->localized("warn_diag_reset_conf_body"));
}
