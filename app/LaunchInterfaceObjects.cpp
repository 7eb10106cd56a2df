/*
 * Makes the interface objects the launch needs beyond the main interface and stores each in the
 * controller's areas, where later steps find it. These are the popovers of the running-application
 * picker, the two screen saver exception lists and the trigger criterion; the popover close
 * button; the preferences toolbar; the help menu; and the Sessions pane's grouped stacks with
 * their picker. buildLaunchInterfaceObjects runs these builders in a fixed order. Texts come from
 * the builder's localized strings, and sizes are left to the layout except where they are set
 * here.
 */
#include "app/LaunchInterfaceObjects.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popover.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/running_apps/RunningApps.h"
#include "interface/InterfaceBuilder.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/effects/KorvMenu.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/windows/PopoverCloseButton.h"

namespace ui = platform::ui;
using platform::Ref;
using platform::graphics::Rect;

namespace {

// A popover with an empty content controller: the launch gives the
// controller its view. The layout sizes the view and the popover to fit.
Ref<ui::Popover> makePopover(ControllerParts& app, Ref<ui::ViewController>& controller, Ref<ui::View>& view) {
    // The controller and view are written through the references, so the caller's fields hold
    // them. The popover is given only the controller here.
    auto popover = std::make_shared<ui::Popover>(*app.platform().application);
    controller = std::make_shared<ui::ViewController>();
    view = std::make_shared<ui::View>();
    popover->setContentViewController(controller);
    return popover;
}

void buildPopovers(ControllerParts& app) {
    ScreenSaverExceptionLists& exceptionLists = app.screenSaverExceptions();
    RunningApps& pickers = app.runningApps();
    pickers.runningAppsPopover = makePopover(app, pickers.runningAppsPopoverVC, pickers.runningAppView);
    pickers.runningAppTable = std::make_shared<ui::TableView>();
    // One column: the row's icon and name, as the App criterion's picker shows it.
    pickers.runningAppTable->addColumnsWithIdentifiers({"name"});
    // front() is the single column added on the line before, so this call must come after
    // addColumnsWithIdentifiers.
    pickers.runningAppTable->tableColumns().front()->setCellKind(ui::TableCellKind::ImageAndText);
    // The table goes into the picker's view, the view the launch later gives the popover's
    // controller.
    pickers.runningAppView->addSubview(pickers.runningAppTable);

    exceptionLists.screenSaverExcPopover =
        makePopover(app, exceptionLists.screenSaverExcVC, exceptionLists.screenSaverExcPopView);
    // The trigger editor's exception list gets its own popover, controller and view, kept in
    // separate fields from the first list's.
    exceptionLists.trigger_screenSaverExcPopover =
        makePopover(app, exceptionLists.trigger_screenSaverExcVC, exceptionLists.trigger_screenSaverExcPopView);
    // The button is made with an empty title and placed in the trigger list's popover view; no
    // title or action is set here.
    exceptionLists.trigger_ssExceptionsCopy = ui::Button::push("");
    exceptionLists.trigger_screenSaverExcPopView->addSubview(exceptionLists.trigger_ssExceptionsCopy);

    // The criterion popover's content comes with the trigger editor.
    app.triggers().triggerConfigPopver = std::make_shared<ui::Popover>(*app.platform().application);
    app.triggers().triggerConfigPopver->setContentViewController(
        std::make_shared<ui::ViewController>(std::make_shared<ui::View>(Rect{0, 0, 360, 220})));
    // The content size matches the 360 by 220 view made above, so the popover and its view agree
    // before the trigger editor fills them.
    app.triggers().triggerConfigPopver->setContentSize({360, 220});

    // The close button sits in a small window of its own above a close-button
    // popover while it is shown.
    app.popoverClose().popoverCloseButton = ui::Button::push("");
    // The button gets a 16 by 16 frame at the origin, but it is not added to any view here.
    app.popoverClose().popoverCloseButton->setFrame({0, 0, 16, 16});
}

void buildPrefsToolbar(ControllerParts& app, InterfaceBuilder& b) {
    // Each identifier starts with its pane's position in the toolbar, 0 to 7, and is paired with
    // the strings key of its label.
    constexpr std::array<std::pair<std::string_view, std::string_view>, 8> panes{{
        {"0General", "pref_tb_general"},
        {"1Sessions", "pref_tb_sessions"},
        {"2Triggers", "pref_tb_triggers"},
        {"3RizorAvude", "pref_tb_rizor_avude"},
        {"4Hotkeys", "pref_tb_hotkeys"},
        {"5Notifications", "pref_tb_notifications"},
        {"6Appearance", "pref_tb_appearance"},
        {"7Statistics", "pref_tb_statistics"},
    }};
    app.prefs().prefsToolbar = std::make_shared<ui::Toolbar>("prefsToolbar");
    for (const auto& [identifier, labelKey] : panes) {
        auto item = std::make_shared<ui::ToolbarItem>(std::string(identifier));
        item->setLabel(b.text(labelKey));
        // Every item calls the same updatePrefsView and passes on the sender it is given. The
        // lambda holds the controller by reference, so the controller must outlive the toolbar.
        item->setAction([&app](platform::Object* sender) { app.windows().updatePrefsView(sender); },
                        "updatePrefsView:");
        app.prefs().prefsToolbar->addItem(std::move(item));
    }
    // The General item starts selected. prefsWindow is used without a check, so it must already
    // exist when this runs.
    app.prefs().prefsToolbar->setSelectedItemIdentifier("0General");
    app.prefs().prefsWindow->setToolbar(app.prefs().prefsToolbar);
}

// A stack view taking the views out of their place into its arrangement.
Ref<ui::StackView> stackOf(std::initializer_list<Ref<ui::View>> views) {
    auto stack = std::make_shared<ui::StackView>();
    for (const auto& view : views) {
        // Null views are skipped rather than added, so a missing control only shortens the stack.
        if (view) {
            stack->addArrangedSubview(view);
        }
    }
    return stack;
}

// The Sessions pane: the lock and cursor-mover groups with their headings
// apply to every session; the low-battery options to sessions not started by
// Triggers. Which of the two shows is the pane's own choice.
void groupSessionsPane(ControllerParts& app, InterfaceBuilder& b) {
    // Without the pane's view there is nowhere to put the groups, so none of them is made.
    if (!app.prefs().prefsSessionView) {
        return;
    }
    ScreenLock::Controls& lock = app.screenLock().controls;
    lock.heading = ui::TextField::label(b.text("pref_sess_lock_screen_heading"));
    // The inactivity checkbox and its delay become one row, and that row then sits as a single
    // element of the all-sessions stack.
    lock.inactivityRow = stackOf({lock.afterInactivity, lock.inactivityDelay});
    CursorMover::Controls& mover = app.cursorMover().controls;
    mover.heading = ui::TextField::label(b.text("pref_sess_cursor_mover_heading"));
    mover.group = stackOf({mover.moves, mover.interval, mover.startDelay, mover.smoothness, mover.stopWhenAway,
                           mover.stopDelay});
    // The closed display's lock-on-close box sits among the lock controls, in the order listed
    // here.
    app.prefs().pSess_AllSssnStckVw =
        stackOf({lock.heading, lock.allowsDisplaySleep, app.closedDisplay().controls.lockOnClose,
                 lock.inactivityRow, lock.usesMouse, mover.heading, mover.group});
    const LowBattery::Controls& battery = app.lowBattery().controls;
    app.prefs().pSess_NonTriggerSssnStckVw = stackOf({battery.endOnLowBattery, battery.threshold, battery.thresholdLabel,
                                              battery.askFirst, battery.ignoreOnAdapter, battery.restartOnAdapter});
    // The picker has two segments, each labelled from its own strings key, and segment 0 starts
    // selected. Each change calls updatePrefsSessionsView with the control as sender.
    app.prefs().pSess_PrefsPicker = std::make_shared<ui::SegmentedControl>(2);
    app.prefs().pSess_PrefsPicker->setLabel(b.text("pref_sess_nt_button_title"), 0);
    app.prefs().pSess_PrefsPicker->setLabel(b.text("pref_sess_as_button_title"), 1);
    app.prefs().pSess_PrefsPicker->setSelectedSegment(0);
    app.prefs().pSess_PrefsPicker->setAction(
        [&app](platform::Object* sender) { app.windows().updatePrefsSessionsView(sender); },
        "updatePrefsSessionsView:");
    app.prefs().pSess_PrefsView = std::make_shared<ui::View>();
    app.prefs().prefsSessionView->addSubview(app.prefs().pSess_PrefsPicker);
    app.prefs().prefsSessionView->addSubview(app.prefs().pSess_PrefsView);
    // Both stacks go into the same container, in this order, and the picker sits beside that
    // container in the pane's view.
    app.prefs().pSess_PrefsView->addSubview(app.prefs().pSess_NonTriggerSssnStckVw);
    app.prefs().pSess_PrefsView->addSubview(app.prefs().pSess_AllSssnStckVw);
}

}  // namespace

void buildLaunchInterfaceObjects(ControllerParts& app, InterfaceBuilder& builder) {
    // Each builder fills its own fields. The toolbar step needs prefsWindow, while the Sessions
    // step does nothing when prefsSessionView is missing.
    buildPopovers(app);
    buildPrefsToolbar(app, builder);
    app.prefs().helpMenu = std::make_shared<KorvMenu>();
    groupSessionsPane(app, builder);
    // The pop-up is checked before use. The delegate is a plain pointer to the status area, so
    // that area must outlive the menu.
    if (app.status().pAppr_IconStyle) {
        // Opening and closing its menu switches the pictures it shows.
        app.status().pAppr_IconStyle->menu()->setDelegate(&app.status());
    }
}
