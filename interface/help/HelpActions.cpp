// The help buttons: a pane's button pops up its topics, any other help button
// or a chosen topic shows that topic.

#include "interface/help/HelpActions.h"

#include "interface/WebLinks.h"
#include "interface/alerts/KorvAlert.h"
#include "interface/help/KorvHelpMessages.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/Platform.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/StatusBar.h"

namespace ui = platform::ui;

namespace {

// The companion's topic offers its article as a second button.
constexpr int64_t kCompanionTopic = 26;

// A sender that is neither a menu item nor a control gives tag 0, which lies outside topics 1 to
// 48, so the generic went-wrong text is shown.
int64_t helpTagOf(platform::Object* sender) {
    if (auto* item = dynamic_cast<ui::MenuItem*>(sender)) return item->tag();
    if (auto* control = dynamic_cast<ui::Control*>(sender)) return control->tag();
    return 0;
}

}  // namespace

void showHelpMenu(platform::Platform& platform, const PreferencesWindow& window, platform::Object* sender) {
    auto* button = dynamic_cast<ui::Button*>(sender);
    if (!button) return;
    // The Sessions pane's picker segment selects the topic group; with no picker, segment 0 is
    // used.
    const int64_t segment = window.pSess_PrefsPicker ? window.pSess_PrefsPicker->selectedSegment() : 0;
    // Every item in the menu sends displayHelpMessage; the platform is captured by reference.
    const ui::Action showTopic([&platform](platform::Object* item) { displayHelpMessage(platform, item); },
                               "displayHelpMessage:");
    KorvHelpMessages::showHelpMenu(platform, *button, window.helpMenu, segment, showTopic);
}

void displayHelpMessage(platform::Platform& platform, platform::Object* sender) {
    const int64_t topic = helpTagOf(sender);
    const auto [title, body] = KorvHelpMessages::getMessage(platform, topic);
    // Every topic except the companion's gets a plain informational alert with one button.
    if (topic != kCompanionTopic) {
        KorvAlert::displayAlert(platform, title, body, ui::AlertStyle::Informational);
        return;
    }
    ui::Application& application = *platform.application;
    // Korvane is brought to the front before the alert runs modally, so the alert does not open
    // behind other apps.
    KorvAlert::makeKorvaneFrontmost(application);
    auto alert = std::make_shared<KorvAlert>(application);
    alert->setAlertStyle(ui::AlertStyle::Informational);
    alert->setMessageText(title);
    alert->setInformativeText(body);
    alert->addButtonWithTitle(platform.strings->localized("alert_ok_button_title"));
    alert->addButtonWithTitle(platform.strings->localized("alert_get_korv_vuvuzodo_button_title"));
    // Only the second button, the companion's article, opens the web page; OK just closes the
    // alert.
    if (alert->runModal() == ui::AlertResponse::SecondButton) {
        openWebPage(platform, WebPage::CompanionArticle);
    }
}
