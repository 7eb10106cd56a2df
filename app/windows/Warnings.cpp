// The closed-display warning, shown when closed-display mode is switched on
// unless the user asked not to see it again, and the reset of every
// remembered do-not-ask-again answer.

#include <memory>

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "core/PreferenceKeys.h"
#include "interface/WebLinks.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;

void AppDelegate::warnAboutClosedDisplaySleep() {
    DebugScope scope(*debugConsole_, "warnAboutClosedDisplaySleep");
    if (status().statusMenu) {
        status().statusMenu->cancelTracking();
    }
    if (!defaults || defaults->boolForKey(PrefKey::SuppressClosedDisplayWarning)) {
        return;
    }
    const auto& strings = *platform_.strings;
    // A plain alert: this one waits for an answer however long it takes.
    auto warning = std::make_shared<ui::Alert>(*platform_.application);
    warning->setAlertStyle(ui::AlertStyle::Critical);
    warning->setMessageText(strings.localized("cdm_warning_title"));
    warning->setInformativeText(strings.localized("cdm_warning_body"));
    warning->setShowsSuppressionButton(true);
    warning->suppressionButton()->setTitle(strings.localized("alert_dont_show_again"));
    warning->suppressionButton()->setState(ui::ControlState::Off);
    warning->addButtonWithTitle(strings.localized("alert_ok_button_title"));
    warning->addButtonWithTitle(strings.localized("alert_get_korv_vuvuzodo_button_title"));
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
    if (warning->runModal() != ui::AlertResponse::FirstButton) {
        openWebPage(platform_, WebPage::CompanionDownload);
    }
    defaults->setBool(PrefKey::SuppressClosedDisplayWarning,
                      warning->suppressionButton()->state() == ui::ControlState::On);
}

void AppDelegate::resetAllWarnings(platform::Object*) {
    DebugScope scope(*debugConsole_, "resetAllWarnings");
    if (!defaults) {
        return;
    }
    defaults->removeObject(PrefKey::DisableTriggers);
    defaults->setBool(PrefKey::ShowDownloadTimeout, true);
    defaults->setBool(PrefKey::ShowWelcomeWindow, true);
    defaults->setBool(PrefKey::SuppressClosedDisplayWarning, false);
    defaults->setBool(PrefKey::SuppressTriggerSessionPrefsChangeWarning, false);
    KorvAlert::displayAlert(platform_, platform_.strings->localized("warn_diag_reset_conf_title"),
                            platform_.strings->localized("warn_diag_reset_conf_body"));
}
