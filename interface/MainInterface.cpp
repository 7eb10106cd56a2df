#include "interface/MainInterface.h"

#include <memory>

#include "app/AppDelegate.h"
#include "app/SessionStartCode.h"
#include "features/FeatureControls.h"
#include "features/SleepControls.h"
#include "interface/EditableLists.h"
#include "interface/InterfaceBuilder.h"
#include "interface/LaunchInterfaceObjects.h"
#include "interface/SessionWiring.h"
#include "interface/effects/KorvMenu.h"
#include "interface/effects/KorvView.h"
#include "interface/effects/KorvWindow.h"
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
    auto window = std::make_shared<WindowClass>(*app.platform().application, frame);
    window->setTitle(std::move(title));
    window->identifier = std::move(identifier);
    window->setContentView(std::make_shared<ContentView>(Rect{0, 0, frame.width, frame.height}));
    return window;
}

// A checkbox shown in a menu (the status menu's toggles), acting through the controller.
Ref<ui::Button> addMenuCheckbox(InterfaceBuilder& b, ui::Menu& menu, std::string_view titleKey,
                                void (AppDelegate::*action)(platform::Object*), std::string actionName,
                                int64_t tag = 0) {
    auto box = ui::Button::checkbox(b.text(titleKey));
    box->setFrame({0, 0, 260, 22});
    box->setTag(tag);
    AppDelegate& app = b.app();
    box->setAction([&app, action](platform::Object* sender) { (app.*action)(sender); }, std::move(actionName));
    auto item = ui::MenuItem::make(b.text(titleKey));
    item->setView(box);
    menu.addItem(item);
    return box;
}

// A header label of a menu section, shown as the item's view.
Ref<ui::TextField> addHeader(InterfaceBuilder& b, ui::Menu& menu, std::string_view titleKey) {
    auto label = ui::TextField::label(b.text(titleKey));
    label->setFrame({0, 0, 260, 22});
    auto header = ui::MenuItem::make(b.text(titleKey));
    header->setEnabled(false);
    header->setView(label);
    menu.addItem(header);
    return label;
}

void buildPreferencesWindow(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    app.prefsWindow = makeWindow(app, {0, 0, 600, 480}, b.text("prefs_window_title"), "prefsWindow");
    buildPreferencePanes(b, *app.prefsWindow->contentView());
}

void buildWelcomeAndAboutWindows(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    app.welcomeWindow = makeWindow<ui::Window>(app, {0, 0, 640, 420}, b.text("welcome_window_title"), "welcomeWindow");
    app.welcomeWindow_ShowWin = ui::Button::checkbox(b.text("welcome_dont_show_again"));
    app.welcomeWindow_ShowWin->setFrame({20, 8, 380, 24});
    app.welcomeWindow->contentView()->addSubview(app.welcomeWindow_ShowWin);
    app.aboutWindow = makeWindow<KorvWindow, KorvView>(app, {0, 0, 360, 300}, b.text("about_window_title"), "aboutWindow");
}

// The status menu: the running session's checkboxes, the start items (tags
// are start codes or seconds) and the quick preferences (tag 1: also acts on
// the running session). The session-details item (tag -98, the details view
// with its end button), the End item (-99) and their separators (-999) come
// and go with the sessions. The launch makes the status item.
void buildStatusItemAndMenu(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    app.statusMenu = std::make_shared<KorvMenu>();
    ui::Menu& menu = *app.statusMenu;

    app.currentSessionMI_View = std::make_shared<ui::View>(Rect{0, 0, 310, 145});
    app.currentSessionMI_Title = ui::TextField::label(b.text("csdv_lbl_title"));
    app.currentSessionMI_Title->setFrame({20, 50, 270, 90});
    app.endCurrentSessionButton = ui::Button::push(b.text("gen_use_end_session"));
    app.endCurrentSessionButton->setFrame({20, 10, 120, 28});
    app.endCurrentSessionButton->setTag(StatusMenuItemEndSession);
    app.endCurrentSessionButton->setAction([&app](platform::Object* sender) { app.statusItemClicked(sender); },
                                           "statusItemClicked:");
    app.currentSessionMI_View->addSubview(app.currentSessionMI_Title);
    app.currentSessionMI_View->addSubview(app.endCurrentSessionButton);

    app.csMenu_AllowDispSleep = addMenuCheckbox(b, menu, "statbar_mi_allow_display_sleep",
                                                &AppDelegate::enableDisableDisplaySleepFromMenu,
                                                "enableDisableDisplaySleepFromMenu:");
    app.csMenu_AllowSS = addMenuCheckbox(b, menu, "statbar_mi_allow_screen_saver",
                                         &AppDelegate::enableDisableScreenSaverTimerFromMenu,
                                         "enableDisableScreenSaverTimerFromMenu:");
    app.csMenu_AllowClsdDispSleep = addMenuCheckbox(b, menu, "statbar_mi_allow_closed_display_sleep",
                                                    &AppDelegate::enableDisableClosedDisplaySleepFromMenu,
                                                    "enableDisableClosedDisplaySleepFromMenu:");
    menu.addItem(ui::MenuItem::separator());

    app.startNewSession_MI = addHeader(b, menu, "statbar_mi_start_new_session");
    const auto addDurationItem = [&](std::string title, int64_t tag) {
        auto item = ui::MenuItem::make(std::move(title));
        item->setTag(tag);
        item->setAction([&app](platform::Object* sender) { app.startTimedSessionFromStatusMenu(sender); },
                        "startTimedSessionFromStatusMenu:");
        menu.addItem(item);
    };
    addDurationItem(b.text("pref_dur_indefinitely"), SessionStartIndefinite);
    for (const int64_t seconds : {900, 1800, 3600, 7200, 18000}) {
        addDurationItem(b.secondsTitle(seconds), seconds);
    }
    menu.addItem(ui::MenuItem::separator());

    addHeader(b, menu, "statbar_mi_quick_prefs_header");
    constexpr int64_t kActsOnSession = 1;
    const auto quick = [&](std::string_view key, int64_t tag = 0) {
        return addMenuCheckbox(b, menu, key, &AppDelegate::quickPrefsAction, "quickPrefsAction:", tag);
    };
    app.qp_AllwDsplySlp = quick("statbar_mi_allow_display_sleep_qp", kActsOnSession);
    app.qp_AllwSysSlpClsdDsply = quick("statbar_mi_allow_closed_display_sleep_qp", kActsOnSession);
    app.qp_AllwScrnSvr = quick("statbar_mi_allow_screen_saver_qp", kActsOnSession);
    app.qp_EndSssnLwBttry = quick("statbar_mi_end_low_battery_qp");
    app.qp_MvCrsr = quick("statbar_mi_move_cursor_qp");
    app.qp_ShwSssnTmRmng = quick("statbar_mi_show_time_qp");
    app.qp_EnblTrggs = quick("statbar_mi_enable_triggers_qp");
    app.qp_EnblDrvAlv = quick("statbar_mi_enable_rizor_avude_qp");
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
    buildWindowObjects(builder);
    // The trigger editor's closed-display option: its sheet is built with the
    // trigger editor; the option exists from the start so the load can set it.
    app.trigger_AllowClosedDisplaySleep = ui::Button::checkbox(builder.text("trigger_allow_closed_display_sleep"));
    // The trigger editor's volume pop-up, filled with the mounted volumes.
    app.triggerVol_VolSelector = std::make_shared<ui::PopUpButton>();
    buildTriggerEditor(builder);
    wireSessionControls(app);
    buildFeatureControls(app);
    buildSleepControls(app);
    connectFilteredTextFields(app);
    layOutInterface(app);
}
