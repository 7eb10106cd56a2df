#include "interface/MainInterface.h"

#include <memory>

#include "app/AppDelegate.h"
#include "app/SessionStartCode.h"
#include "features/FeatureControls.h"
#include "interface/EditableLists.h"
#include "interface/InterfaceBuilder.h"
#include "interface/LaunchInterfaceObjects.h"
#include "interface/SessionWiring.h"
#include "interface/StatisticsInterface.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ViewController.h"

namespace ui = platform::ui;
using platform::Ref;
using platform::graphics::Rect;

namespace {

Ref<ui::Window> makeWindow(AppDelegate& app, Rect frame, std::string title, std::string identifier) {
    auto window = std::make_shared<ui::Window>(*app.platform().application, frame);
    window->setTitle(std::move(title));
    window->identifier = std::move(identifier);
    window->setContentView(std::make_shared<ui::View>(Rect{0, 0, frame.width, frame.height}));
    return window;
}

// A checkbox shown in a menu (the status menu's toggles).
Ref<ui::Button> addMenuCheckbox(InterfaceBuilder& b, ui::Menu& menu, std::string_view titleKey) {
    auto box = ui::Button::checkbox(b.text(titleKey));
    box->setFrame({0, 0, 260, 22});
    auto item = ui::MenuItem::make(b.text(titleKey));
    item->setView(box);
    menu.addItem(item);
    return box;
}

Ref<ui::MenuItem> addHeader(InterfaceBuilder& b, ui::Menu& menu, std::string_view titleKey) {
    auto header = ui::MenuItem::make(b.text(titleKey));
    header->setEnabled(false);
    menu.addItem(header);
    return header;
}

void buildPreferencesWindow(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    app.prefsWindow = makeWindow(app, {0, 0, 600, 480}, b.text("prefs_window_title"), "prefsWindow");
    buildPreferencePanes(b, *app.prefsWindow->contentView());
}

void buildWelcomeAndAboutWindows(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    app.welcomeWindow = makeWindow(app, {0, 0, 640, 420}, b.text("welcome_window_title"), "welcomeWindow");
    app.welcomeWindow_ShowWin = ui::Button::checkbox(b.text("welcome_show_at_launch"));
    app.welcomeWindow->contentView()->addSubview(app.welcomeWindow_ShowWin);
    app.aboutWindow = makeWindow(app, {0, 0, 360, 300}, b.text("about_window_title"), "aboutWindow");
}

// The status menu as the core sees it: the two header labels, the current
// session's toggles, the start items (tags are start codes) and the quick
// preferences. The session-details item (tag -98) and its separator (tag -999)
// come and go with the sessions. The launch makes the status item.
void buildStatusItemAndMenu(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    app.statusMenu = std::make_shared<ui::Menu>();
    ui::Menu& menu = *app.statusMenu;
    app.currentSessionMI_Title = addHeader(b, menu, "csdv_lbl_title");
    app.csMenu_AllowDispSleep = addMenuCheckbox(b, menu, "statbar_mi_allow_display_sleep");
    app.csMenu_AllowClsdDispSleep = addMenuCheckbox(b, menu, "statbar_mi_allow_closed_display_sleep");
    menu.addItem(ui::MenuItem::separator());
    app.startNewSession_MI = addHeader(b, menu, "statbar_mi_start_new_session");
    auto indefinite = ui::MenuItem::make(b.text("pref_dur_indefinitely"));
    indefinite->setTag(SessionStartIndefinite);
    menu.addItem(indefinite);
    for (const int64_t seconds : {900, 1800, 3600, 7200, 18000}) {
        auto item = ui::MenuItem::make(b.secondsTitle(seconds));
        item->setTag(seconds);
        menu.addItem(item);
    }
    menu.addItem(ui::MenuItem::separator());
    app.qp_AllwSysSlpClsdDsply = addMenuCheckbox(b, menu, "statbar_mi_allow_closed_display_sleep_qp");
    menu.addItem(ui::MenuItem::separator());
    menu.addItem(ui::MenuItem::make(b.text("statbar_mi_preferences")));
    menu.addItem(ui::MenuItem::make(b.text("statbar_mi_quit")));
}

// The custom-duration popover: hours and minutes, or a time of day.
void buildCustomDurationPopover(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    auto view = std::make_shared<ui::View>(Rect{0, 0, 260, 130});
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
    app.otherTimePopover->setContentSize({260, 130});
}

}  // namespace

void buildMainInterface(AppDelegate& app) {
    InterfaceBuilder builder(app);
    buildPreferencesWindow(builder);
    buildWelcomeAndAboutWindows(builder);
    buildStatisticsPane(app);
    buildDebugConsole(app);
    buildStatusItemAndMenu(builder);
    buildCustomDurationPopover(builder);
    buildLaunchInterfaceObjects(builder);
    buildEditableLists(app);
    // The trigger editor's closed-display option: its sheet is built with the
    // trigger editor; the option exists from the start so the load can set it.
    app.trigger_AllowClosedDisplaySleep = ui::Button::checkbox(builder.text("trigger_allow_closed_display_sleep"));
    // The trigger editor's volume pop-up, filled with the mounted volumes.
    app.triggerVol_VolSelector = std::make_shared<ui::PopUpButton>();
    wireSessionControls(app);
    buildFeatureControls(app);
}
