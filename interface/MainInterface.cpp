/*
 * Builds the whole interface at launch and stores the objects in the AppDelegate's fields: the
 * preferences, welcome and About windows, the status menu, the custom-duration popover and each
 * feature's objects. buildMainInterface runs the builders in a fixed order because later steps use
 * objects that earlier ones made. Session wiring follows the control builders, and the layout
 * comes last to place everything the steps created. One InterfaceBuilder is shared by the steps
 * that take it.
 */
#include "interface/MainInterface.h"

#include <memory>

#include "app/AppDelegate.h"
#include "features/FeatureControls.h"
#include "features/SleepControls.h"
#include "interface/EditableLists.h"
#include "interface/InterfaceBuilder.h"
#include "interface/LaunchInterfaceObjects.h"
#include "interface/SessionWiring.h"
#include "interface/effects/KorvView.h"
#include "interface/effects/KorvWindow.h"
#include "interface/status/StatusMenuItems.h"
#include "interface/layout/InterfaceLayout.h"
#include "interface/status/StatusMenuItemTag.h"
#include "triggers/editor/TriggerEditorInterface.h"
#include "interface/StatisticsInterface.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ViewController.h"

namespace ui = platform::ui;
using platform::Ref;
using platform::graphics::Rect;

namespace {

// The preferences and About windows are KorvWindows; the welcome window is
// plain. The About window is dragged by its background.
template <class WindowClass = KorvWindow, class ContentView = ui::View>
Ref<ui::Window> makeWindow(AppDelegate& app, Rect frame, std::string title, std::string identifier) {
    // The content view covers the whole window from its origin, for example 600 by 480 for the
    // preferences window.
    auto window = std::make_shared<WindowClass>(*app.platform().application, frame);
    window->setTitle(std::move(title));
    window->identifier = std::move(identifier);
    window->setContentView(std::make_shared<ContentView>(Rect{0, 0, frame.width, frame.height}));
    return window;
}

void buildPreferencesWindow(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    app.prefsWindow = makeWindow(app, {0, 0, 600, 480}, b.text("prefs_window_title"), "prefsWindow");
    // The panes go straight into the window's content view.
    buildPreferencePanes(b, *app.prefsWindow->contentView());
}

void buildWelcomeAndAboutWindows(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    app.welcomeWindow = makeWindow<ui::Window>(app, {0, 0, 640, 420}, b.text("welcome_window_title"), "welcomeWindow");
    // The checkbox gets a fixed frame and is added directly to the content view, not through a
    // pane.
    app.welcomeWindow_ShowWin = ui::Button::checkbox(b.text("welcome_dont_show_again"));
    app.welcomeWindow_ShowWin->setFrame({20, 8, 380, 24});
    app.welcomeWindow->contentView()->addSubview(app.welcomeWindow_ShowWin);
    app.aboutWindow = makeWindow<KorvWindow, KorvView>(app, {0, 0, 360, 300}, b.text("about_window_title"), "aboutWindow");
}

// The custom-duration popover: hours and minutes, or a time of day.
void buildCustomDurationPopover(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    auto view = std::make_shared<ui::View>(Rect{0, 0, 260, 130});
    // Segment 0 is a length of hours and minutes and segment 1 a time of day; segment 0 is
    // selected at the start.
    app.otherTime_TypeSelector = std::make_shared<ui::SegmentedControl>(2);
    app.otherTime_TypeSelector->setLabel(b.text("other_time_type_duration"), 0);
    app.otherTime_TypeSelector->setLabel(b.text("other_time_type_until"), 1);
    app.otherTime_TypeSelector->setSelectedSegment(0);
    app.otherTimeH = std::make_shared<ui::TextField>();
    app.otherTimeM = std::make_shared<ui::TextField>();
    app.otherTime_TimePicker = std::make_shared<ui::DatePicker>();
    view->addSubview(app.otherTime_TypeSelector);
    view->addSubview(app.otherTimeH);
    view->addSubview(app.otherTimeM);
    view->addSubview(app.otherTime_TimePicker);
    app.otherTimeView = view;
    app.otherTimePopoverVC = std::make_shared<ui::ViewController>();
    app.otherTimePopover = std::make_shared<ui::Popover>(*app.platform().application);
    app.otherTimePopover->setContentViewController(app.otherTimePopoverVC);
    // The popover's size matches the 260 by 130 view built above.
    app.otherTimePopover->setContentSize({260, 130});
}

}  // namespace

void buildMainInterface(AppDelegate& app) {
    InterfaceBuilder builder(app);
    buildPreferencesWindow(builder);
    buildWelcomeAndAboutWindows(builder);
    buildStatisticsPane(app);
    buildDebugConsole(app);
    buildStatusMenu(builder);
    buildCustomDurationPopover(builder);
    buildLaunchInterfaceObjects(builder);
    buildEditableLists(app);
    buildWindowObjects(builder);
    // The trigger editor's closed-display option: its sheet is built with the
    // trigger editor; the option exists from the start so the load can set it.
    app.trigger_AllowClosedDisplaySleep = ui::Button::checkbox(builder.text("trigger_allow_closed_display_sleep"));
    // The trigger editor's volume pop-up, filled with the mounted volumes.
    app.triggerVol_VolSelector = std::make_shared<ui::PopUpButton>();
    // Runs after the build steps above, so the controls it wires already exist.
    wireSessionControls(app);
    buildFeatureControls(app);
    // After the running-application lists: the App criterion editor shows them.
    buildTriggerEditor(builder);
    buildSleepControls(app);
    connectFilteredTextFields(app);
    // Layout comes last and places the controls that every step above made.
    layOutInterface(app);
}
