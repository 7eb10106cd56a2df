/*
 * Lays out the trigger editor, the preference panes and the windows by handing each to its layout
 * routine with the controller's layout context. It also refits the preferences window after a
 * layout change. The trigger editor gets a measurer, a label maker and a text lookup, all bound to
 * that one context. layOutInterface first adds the editor's help buttons. It stops there if there
 * is no text measurer; otherwise it shows the panes without a panel and lays everything out
 * following the metrics.
 */
#include "app/InterfaceLayoutParts.h"

#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/CustomImageSheet.h"
#include "interface/WelcomeWindow.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/durations/DurationSheet.h"
#include "interface/layout/LayoutContext.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "interface/help/HelpButton.h"
#include "interface/layout/InterfaceLayout.h"
#include "interface/layout/PaneLayouts.h"
#include "interface/layout/TriggerEditorLayout.h"
#include "interface/layout/WindowLayouts.h"
#include "interface/preferences/WithoutPanel.h"

namespace ui = platform::ui;
using platform::Ref;

void InterfaceLayoutParts::layOutTriggerEditor() {
    layout::Context& context = app_.layout();
    ::layOutTriggerEditor(app_.triggers(), app_.screenSaver(),
                          {layout::measurerOf(context),
                           [&context](const std::string& text) { return layout::label(context, text); },
                           [&context](std::string_view key) { return context.text(key); }});
}

void InterfaceLayoutParts::layOutPreferencePanes() { ::layOutPreferencePanes(app_.layout(), app_.panes()); }

void InterfaceLayoutParts::layOutWindows() {
    ::layOutWindows(app_.layout(), {.welcome = app_.welcome(),
                                    .about = app_.about(),
                                    .statistics = app_.statistics(),
                                    .debugConsole = app_.debugConsole(),
                                    .durationSheet = app_.durationSheet(),
                                    .customImageSheet = app_.customImageSheet(),
                                    .customDuration = app_.customDuration(),
                                    .runningApps = app_.runningApps(),
                                    .exceptionLists = app_.screenSaverExceptions()});
}

void InterfaceLayoutParts::refitPreferences() {
    PreferencesWindow& prefs = app_.prefs();
    if (prefs.prefsViews.empty()) {
        return;  // the launch lists the panes after their first layout
    }
    // Pane views are rebuilt before the visibility check, so a hidden window still gets new pane
    // entries.
    app_.windows().buildPrefsViews();
    if (!prefs.prefsWindow || !prefs.prefsWindow->isVisible()) {
        return;
    }
    const Ref<ui::View> shown = prefs.prefsWindow->contentView();
    // Each entry whose view is the one shown resizes the window; if none matches, the frame stays
    // as it is.
    for (const auto& entry : prefs.prefsViews) {
        if (entry.view == shown) {
            const auto frame = prefs.prefsWindow->frame();
            // The top edge stays put. With y 100 and height 400, a pane 300 tall gives y 200, so y
            // plus height stays 500.
            prefs.prefsWindow->setFrame({frame.x, frame.y + frame.height - entry.height, entry.width, entry.height});
        }
    }
    // The Sessions pane's height follows the group it shows.
    if (shown == prefs.prefsSessionView) {
        app_.windows().updatePrefsSessionsView(&app_);
    }
}

Ref<ui::Button> InterfaceLayoutParts::makeHelpButton(int64_t topic) { return ::makeHelpButton(app_.platform(), topic); }

void layOutInterface(ControllerParts& app) {
    addEditorHelpButtons(app.triggers(), [&app](int64_t topic) { return makeHelpButton(app.platform(), topic); });
    // Without a text measurer the help buttons are still added, but no pane or window is laid out.
    if (!app.platform().textMeasurer) {
        return;
    }
    showWithoutPanel(app.panes(), app.welcome());
    layOutInterfaceFollowingMetrics(app.layout());
}
