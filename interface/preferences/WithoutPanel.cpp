#include "interface/preferences/WithoutPanel.h"

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "features/general/GeneralPreferences.h"
#include "interface/InterfaceBuilder.h"
#include "interface/WelcomeWindow.h"
#include "interface/help/KorvHelpMessages.h"
#include "interface/layout/InterfaceLayout.h"
#include "core/StatusMenuItemTag.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/HotkeyBinder.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextField.h"

using platform::Object;

void buildWithoutPanelControls(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    GeneralPreferences::Controls& general = app.general().controls;
    general.withoutPanelNote = b.label(b.text("pref_gen_without_panel_note"));
    general.startSession = b.pushButton("pref_gen_start_session");
    // The start a click on the status item makes: the default duration.
    general.startSession->setAction(
        [&app](Object*) { app.startSessionWithDuration(app.status().statusItem.get(), 0); }, "startSessionWithDuration:");
    // The menu's end button: a Trigger session asks whether to switch Triggers off.
    general.endSession = b.pushButton("gen_use_end_session");
    general.endSession->setTag(StatusMenuItemEndSession);
    general.endSession->setAction([&app](Object* sender) { app.status().statusItemClicked(sender); },
                                  "statusItemClicked:");
    general.quit = b.pushButton("statbar_mi_quit");
    general.quit->setAction([&app](Object* sender) { app.quitKorvane(sender); }, "quitKorvane:");
    // A panel that comes or goes changes what the windows offer and say, and
    // whether the session's title is shown, so ticks.
    platform::NotificationCenter& center = app.platform().application->localCenter();
    const uint64_t observation = center.addObserver(
        std::string(platform::ui::StatusBar::shownDidChangeNotification), nullptr, [&app](const platform::Notification&) {
            showWithoutPanel(app);
            layOutInterfaceAgain(app);
            app.planSessionTick(true);
        });
    // The welcome window promises the "Open the menu" hotkey only where the
    // desktop delivers global shortcuts, which a late portal can change.
    platform::ui::HotkeyBinder* hotkeys = app.platform().hotkeys.get();
    const uint64_t shortcuts =
        hotkeys ? hotkeys->offeredByDesktop().observe([&app](bool, bool) { showWithoutPanel(app); }) : 0;
    general.panelObservation = std::shared_ptr<void>(nullptr, [&center, observation, hotkeys, shortcuts](void*) {
        center.removeObserver(observation);
        if (hotkeys) hotkeys->offeredByDesktop().unobserve(shortcuts);
    });
}

void showWithoutPanel(AppDelegate& app) {
    const bool panelShows = app.platform().application->statusBar().isShown();
    const GeneralPreferences::Controls& general = app.general().controls;
    const platform::Ref<platform::ui::View> controls[] = {general.withoutPanelNote, general.startSession,
                                                          general.endSession, general.quit};
    for (const auto& control : controls) {
        if (control) control->setHidden(panelShows);
    }
    enableSessionButtons(app);
    // The first and last pages of the welcome window tell how to reach Korvane.
    const bool shortcuts = KorvHelpMessages::desktopDeliversShortcuts(app.platform());
    const auto pageText = [&app, panelShows, shortcuts](size_t page, const char* key) {
        const auto& texts = app.welcome().pages[page]->subviews();
        auto* label = texts.size() > 1 ? dynamic_cast<platform::ui::TextField*>(texts[1].get()) : nullptr;
        if (label != nullptr && app.platform().strings) {
            label->setStringValue(app.localizedText(
                KorvHelpMessages::reachTextKey(*app.platform().strings, key, panelShows, shortcuts)));
        }
    };
    pageText(0, "ww_page1_text");
    pageText(4, "ww_page5_text");
}

void enableSessionButtons(AppDelegate& app) {
    const bool active = app.korvSession && app.korvSession->isActive();
    const GeneralPreferences::Controls& general = app.general().controls;
    if (general.startSession) general.startSession->setEnabled(!active);
    if (general.endSession) general.endSession->setEnabled(active);
}
