#include "app/MainInterface.h"

#include <memory>

#include "app/ControllerParts.h"
#include "interface/AboutWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "app/FeatureControls.h"
#include "app/InterfaceLayoutParts.h"
#include "app/SleepControls.h"
#include "app/windows/WindowLinks.h"
#include "interface/DebugConsoleWindow.h"
#include "interface/EditableLists.h"
#include "interface/InterfaceBuilder.h"
#include "app/LaunchInterfaceObjects.h"
#include "interface/PreferencePanes.h"
#include "interface/windows/TitledWindow.h"
#include "core/StatusMenuItemTag.h"
#include "interface/StatisticsInterface.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ViewController.h"
#include "interface/triggers/TriggersPane.h"

namespace ui = platform::ui;

namespace {

void buildPreferencesWindow(ControllerParts& app, InterfaceBuilder& b) {
    app.prefs().prefsWindow =
        makeTitledWindow(*app.platform().application, {0, 0, 600, 480}, b.text("prefs_window_title"), "prefsWindow");
    buildPreferencePanes(b, app.panes(), *app.prefs().prefsWindow->contentView());
    makeCustomImageSheet(app, b);
}

}  // namespace

void buildMainInterface(ControllerParts& app) {
    InterfaceBuilder builder(app.platform());
    buildPreferencesWindow(app, builder);
    makeWelcomeAndAboutWindows(app, builder);
    buildStatisticsPane(app.panes(), app.about());
    buildDebugConsole(builder, app.debugConsole(), app.about());
    app.status().buildStatusMenu(builder);
    makeCustomDurationPopover(app, builder);
    buildLaunchInterfaceObjects(app, builder);
    buildEditableLists(app.panes());
    buildWindowObjects(app, builder);
    // The trigger editor's closed-display option: its sheet is built with the
    // trigger editor; the option exists from the start so the load can set it.
    app.triggers().trigger_AllowClosedDisplaySleep =
        ui::Button::checkbox(builder.text("trigger_allow_closed_display_sleep"));
    // The trigger editor's volume pop-up, filled with the mounted volumes.
    app.triggers().triggerVol_VolSelector = std::make_shared<ui::PopUpButton>();
    buildFeatureControls(app);
    // After the running-application lists: the App criterion editor shows them.
    app.triggers().buildEditor(builder);
    buildSleepControls(app);
    connectFilteredTextFields(app);
    layOutInterface(app);
}
