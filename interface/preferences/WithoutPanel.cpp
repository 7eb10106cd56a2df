#include "interface/preferences/WithoutPanel.h"

#include <memory>
#include <string>

#include "interface/InterfaceBuilder.h"
#include "interface/WelcomeWindow.h"
#include "interface/help/KorvHelpMessages.h"
#include "interface/preferences/PaneActions.h"
#include "interface/preferences/PaneObjects.h"
#include "interface/status/StatusMenu.h"
#include "core/StatusMenuItemTag.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/HotkeyBinder.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextField.h"

using platform::Object;

void buildWithoutPanelControls(InterfaceBuilder& b, const PaneObjects& panes) {
    GeneralPreferences::Controls& general = panes.general.controls;
    PaneActions& actions = panes.actions;
    general.withoutPanelNote = b.label(b.text("pref_gen_without_panel_note"));
    general.startSession = b.pushButton("pref_gen_start_session");
    // The start a click on the status item makes: the default duration.
    general.startSession->setAction(
        [&actions, &status = panes.status](Object*) { actions.startSessionWithDuration(status.statusItem.get(), 0); },
        "startSessionWithDuration:");
    // The menu's end button: a Trigger session asks whether to switch Triggers off.
    general.endSession = b.pushButton("gen_use_end_session");
    general.endSession->setTag(StatusMenuItemEndSession);
    general.endSession->setAction([&status = panes.status](Object* sender) { status.statusItemClicked(sender); },
                                  "statusItemClicked:");
    general.quit = b.pushButton("statbar_mi_quit");
    general.quit->setAction([&actions](Object* sender) { actions.quitKorvane(sender); }, "quitKorvane:");
    // A panel that comes or goes changes what the windows offer and say, and
    // whether the session's title is shown, so ticks.
    platform::NotificationCenter& center = panes.platform.application->localCenter();
    const uint64_t observation = center.addObserver(
        std::string(platform::ui::StatusBar::shownDidChangeNotification), nullptr,
        [&actions](const platform::Notification&) {
            actions.showWithoutPanel();
            actions.layOutInterfaceAgain();
            actions.planSessionTick(true);
        });
    // The welcome window promises the "Open the menu" hotkey only where the
    // desktop delivers global shortcuts, which a late portal can change.
    platform::ui::HotkeyBinder* hotkeys = panes.platform.hotkeys.get();
    const uint64_t shortcuts =
        hotkeys ? hotkeys->offeredByDesktop().observe([&actions](bool, bool) { actions.showWithoutPanel(); }) : 0;
    general.panelObservation = std::shared_ptr<void>(nullptr, [&center, observation, hotkeys, shortcuts](void*) {
        center.removeObserver(observation);
        if (hotkeys) hotkeys->offeredByDesktop().unobserve(shortcuts);
    });
}

void showWithoutPanel(const PaneObjects& panes, WelcomeWindow& welcome) {
    platform::Platform& platform = panes.platform;
    const bool panelShows = platform.application->statusBar().isShown();
    const GeneralPreferences::Controls& general = panes.general.controls;
    const platform::Ref<platform::ui::View> controls[] = {general.withoutPanelNote, general.startSession,
                                                          general.endSession, general.quit};
    for (const auto& control : controls) {
        if (control) control->setHidden(panelShows);
    }
    enableSessionButtons(general, panes.actions.sessionActive());
    // The first and last pages of the welcome window tell how to reach Korvane.
    const bool shortcuts = KorvHelpMessages::desktopDeliversShortcuts(platform);
    const auto pageText = [&panes, &welcome, panelShows, shortcuts](size_t page, const char* key) {
        const auto& texts = welcome.pages[page]->subviews();
        auto* label = texts.size() > 1 ? dynamic_cast<platform::ui::TextField*>(texts[1].get()) : nullptr;
        if (label != nullptr && panes.platform.strings) {
            label->setStringValue(
                panes.text(KorvHelpMessages::reachTextKey(*panes.platform.strings, key, panelShows, shortcuts)));
        }
    };
    pageText(0, "ww_page1_text");
    pageText(4, "ww_page5_text");
}

void enableSessionButtons(const GeneralPreferences::Controls& general, bool sessionActive) {
    if (general.startSession) general.startSession->setEnabled(!sessionActive);
    if (general.endSession) general.endSession->setEnabled(sessionActive);
}
