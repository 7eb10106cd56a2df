// The interface the launch sets up: popovers, pictures, the pane table and
// switch, the icon-style pictures, window placement, the welcome window and
// the controls missing on older systems.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/idle/CursorMover.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/effects/KorvVisuals.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/windows/PopoverCloseButton.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screens.h"
#include "platform/ui/StatusBar.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/WelcomeWindow.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Popover.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

namespace ui = platform::ui;
using platform::Value;

// Derives from the before-launch fixture, so each test can set the simulated screens, system
// version or stored values before it calls launch() itself.
class LaunchInterface : public AppFixtureBeforeLaunch {
protected:
    // The simulated application is used for its screens, outside clicks on popovers, activation
    // state and system version.
    ui::Application& application() const { return *sim().application; }
};

TEST_F(LaunchInterface, PopoversGetTheirBehaviourAndContent) {
    launch();
    // Each row names a popover together with the controller and view that the launch must wire
    // into it. SCOPED_TRACE puts the row's name on any failure.
    struct Case {
        const char* name;
        platform::Ref<ui::Popover> popover;
        platform::Ref<ui::ViewController> controller;
        platform::Ref<ui::View> view;
    };
    for (const Case& c : {Case{"otherTime", app().customDuration().popover, app().customDuration().controller, app().customDuration().view},
                          Case{"runningApps", app().runningApps().runningAppsPopover, app().runningApps().runningAppsPopoverVC,
                               app().runningApps().runningAppView},
                          Case{"screenSaverExc", app().screenSaverExceptions().screenSaverExcPopover, app().screenSaverExceptions().screenSaverExcVC,
                               app().screenSaverExceptions().screenSaverExcPopView},
                          Case{"triggerScreenSaverExc", app().screenSaverExceptions().trigger_screenSaverExcPopover,
                               app().screenSaverExceptions().trigger_screenSaverExcVC, app().screenSaverExceptions().trigger_screenSaverExcPopView}}) {
        SCOPED_TRACE(c.name);
        // This is an ASSERT because the two checks below dereference both the popover and its
        // controller.
        ASSERT_TRUE(c.popover && c.view);
        EXPECT_EQ(c.popover->behavior(), ui::PopoverBehavior::Transient);
        EXPECT_EQ(c.popover->contentViewController(), c.controller);
        EXPECT_EQ(c.controller->view(), c.view);
    }
    // The trigger configuration popover is the exception: its behaviour is application-defined, so
    // an outside click does not close it, as the end of this test checks.
    EXPECT_EQ(app().triggers().triggerConfigPopver->behavior(), ui::PopoverBehavior::ApplicationDefined);

    // A transient popover closes on a click outside it; the criterion popover stays.
    app().runningApps().runningAppsPopover->show({0, 0, 10, 10}, app().prefs().prefsGenView, ui::RectEdge::MinY);
    app().triggers().triggerConfigPopver->show({0, 0, 10, 10}, app().prefs().prefsGenView, ui::RectEdge::MinY);
    // Both popovers are shown first, so that a single simulated outside click tells the two
    // behaviours apart.
    application().clickOutsidePopovers();
    EXPECT_FALSE(app().runningApps().runningAppsPopover->isShown());
    EXPECT_TRUE(app().triggers().triggerConfigPopver->isShown());
}

TEST_F(LaunchInterface, StatusItemAndMenuAreSetUp) {
    launch();
    ASSERT_TRUE(app().status().statusItem);
    const auto& button = *app().status().statusItem->button();
    // The action fires on both left and right mouse-up, and that is what lets the right click
    // below reach the status item's action.
    EXPECT_EQ(button.sendActionMask(), ui::EventMask::LeftMouseUp | ui::EventMask::RightMouseUp);
    EXPECT_EQ(button.buttonType(), ui::ButtonType::MomentaryChange);
    EXPECT_EQ(app().status().statusMenu->delegate(), &app().status());

    // A right click starts a session with the default click setting.
    EXPECT_TRUE(user().clickStatusItem(*app().status().statusItem, ui::MouseButton::Right));
    // The session is ended at once, so the menu checks below run with no session active.
    EXPECT_TRUE(app().korvSession->isActive());
    app().sessions().killSession();

    EXPECT_TRUE(user().openMenu(app().status().statusMenu));
    // statusMenuOpen is a flag set and cleared through the menu's delegate, which is why the test
    // checks the delegate above.
    EXPECT_TRUE(app().status().statusMenuOpen);
    EXPECT_TRUE(user().closeMenu());
    EXPECT_FALSE(app().status().statusMenuOpen);

    // Both header items must carry a non-empty text whose first character uses a 14-point semibold
    // system font.
    for (const auto& header : {app().status().currentSessionMI_Title, app().status().startNewSession_MI}) {
        ASSERT_TRUE(header->attributedStringValue());
        const auto font = header->attributedStringValue()->attributesAt(0).font;
        ASSERT_TRUE(font);
        EXPECT_EQ(*font, ui::Font::system(14.0, ui::FontWeight::Semibold));
        EXPECT_FALSE(header->stringValue().empty());
    }
    // At launch both Sessions groups start hidden, and the preferences window has no zoom button.
    EXPECT_TRUE(app().prefs().pSess_AllSssnStckVw->isHidden());
    EXPECT_TRUE(app().prefs().pSess_NonTriggerSssnStckVw->isHidden());
    EXPECT_TRUE(app().prefs().prefsWindow->isZoomButtonHidden());
}

TEST_F(LaunchInterface, PicturesComeFromTheDrawingKitByIdentifier) {
    launch();
    const auto pictures = KorvVisuals::getPrefsToolbarImages();
    // The picture list has one more entry than the toolbar has items. Item i takes picture i, and
    // the ninth picture is a different one.
    ASSERT_EQ(pictures.size(), 9u);
    const auto& items = app().prefs().prefsToolbar->items();
    ASSERT_EQ(items.size(), 8u);
    for (size_t pane = 0; pane < items.size(); ++pane) {
        SCOPED_TRACE(items[pane]->itemIdentifier());
        // '0' + pane gives the identifier's leading digit. For example, pane 6 gives '6', which
        // matches "6Appearance".
        EXPECT_EQ(items[pane]->itemIdentifier().front(), static_cast<char>('0' + pane));
        ASSERT_TRUE(items[pane]->image());
        EXPECT_EQ(items[pane]->image(), pictures[pane]);
    }
    EXPECT_NE(pictures[0], pictures[8]);
    ASSERT_TRUE(app().popoverClose().popoverCloseButton->image());
    ASSERT_TRUE(app().about().tipButton->image());
    ASSERT_TRUE(app().screenSaverExceptions().trigger_ssExceptionsCopy->image());
    // The copy button's picture must be a template image, so that it takes the control's tint.
    EXPECT_TRUE(app().screenSaverExceptions().trigger_ssExceptionsCopy->image()->isTemplate());
}

TEST_F(LaunchInterface, PaneTableHoldsTheEightPanesAndTheSwitchShowsThem) {
    launch();
    // These panes are in toolbar order, so index i matches the item whose identifier begins with
    // digit i.
    const std::vector<platform::Ref<ui::View>> panes{app().prefs().prefsGenView,    app().prefs().prefsSessionView,
                                                      app().prefs().prefsTrigView,   app().prefs().prefsDriveView,
                                                      app().prefs().prefsHotKeyView, app().prefs().prefsNotifView,
                                                      app().prefs().prefsAppearView, app().prefs().prefsStatsView};
    ASSERT_EQ(app().prefs().prefsViews.size(), panes.size());
    for (size_t i = 0; i < panes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(app().prefs().prefsViews[i].view, panes[i]);
        EXPECT_GT(app().prefs().prefsViews[i].height, 0.0);
        // Each table entry keeps the pane's own frame width and a positive height.
        EXPECT_EQ(app().prefs().prefsViews[i].width, panes[i]->frame().width);
    }
    // The launch shows the General pane at its size.
    EXPECT_EQ(app().prefs().prefsWindow->contentView(), app().prefs().prefsGenView);
    // Straight after launch the window is sized to the General entry, entry 0.
    EXPECT_EQ(app().prefs().prefsWindow->frame().height, app().prefs().prefsViews[0].height);
    EXPECT_EQ(app().prefs().prefsToolbar->selectedItemIdentifier(), "0General");

    // A toolbar click shows its pane, the window keeping its top edge.
    const auto before = app().prefs().prefsWindow->frame();
    EXPECT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "6Appearance"));
    const auto after = app().prefs().prefsWindow->frame();
    EXPECT_EQ(app().prefs().prefsWindow->contentView(), app().prefs().prefsAppearView);
    EXPECT_EQ(after.height, app().prefs().prefsViews[6].height);
    // The top edge is y + height. Equal sums before and after the switch mean that only the bottom
    // edge moved.
    EXPECT_EQ(after.y + after.height, before.y + before.height);

    // Any other sender goes back to General.
    app().windows().updatePrefsView(app().general().controls.allowDisplaySleep.get());
    EXPECT_EQ(app().prefs().prefsWindow->contentView(), app().prefs().prefsGenView);
    EXPECT_EQ(app().prefs().prefsToolbar->selectedItemIdentifier(), "0General");
}

TEST_F(LaunchInterface, IconStylePicturesShowTheRunningSetAndAlternateWhileOpen) {
    launch();
    // Returns true only when every icon-style row shows the picture expected for the given state
    // and that picture is a template image.
    const auto showsRunning = [this](bool running) {
        for (const auto& row : app().status().statusIconsDict) {
            const auto& expected = running ? row.activeImage : row.inactiveImage;
            if (row.item->image() != expected || !expected->isTemplate()) {
                return false;
            }
        }
        return true;
    };
    // Two of the styles share their running picture; use one that does not.
    ASSERT_NE(app().status().statusIconsDict[2].activeImage, app().status().statusIconsDict[2].inactiveImage);
    EXPECT_TRUE(showsRunning(true));

    // Opening the style menu switches to the idle pictures, and then each simulated second flips
    // them: open gives idle, after 1 s running, after 2 s idle, after 3 s running.
    ASSERT_TRUE(user().openMenu(app().status().pAppr_IconStyle->menu()));
    EXPECT_TRUE(showsRunning(false));
    advance(1.0);
    EXPECT_TRUE(showsRunning(true));
    advance(1.0);
    EXPECT_TRUE(showsRunning(false));
    advance(1.0);
    EXPECT_TRUE(showsRunning(true));
    ASSERT_TRUE(user().closeMenu());
    // Closing shows the running pictures at once. The timer armed before closing still fires once
    // at 4 s, and after three more seconds the pictures have not flipped back.
    EXPECT_TRUE(showsRunning(true));
    // The timer armed before closing shows its pictures once, and no more.
    advance(1.0);
    EXPECT_TRUE(showsRunning(false));
    advance(3.0);
    EXPECT_TRUE(showsRunning(false));
}

// A stored value of -1 means nothing is stored, so the registered default decides.
struct WelcomeCase {
    const char* name;
    int64_t stored;
    bool shown;
};

class WelcomeAtLaunch : public LaunchInterface, public ::testing::WithParamInterface<WelcomeCase> {};

TEST_P(WelcomeAtLaunch, ShowsPageOneInFrontWhenAsked) {
    const WelcomeCase& c = GetParam();
    if (c.stored >= 0) {
        store("Show Welcome Window", c.stored);
    }
    launch();
    // When the window is not shown, its pages must never have been built, so pageOrder stays
    // empty.
    EXPECT_EQ(app().welcome().window->isVisible(), c.shown);
    if (!c.shown) {
        EXPECT_TRUE(app().welcome().pageOrder.empty());
        return;
    }
    // When shown, the window is key and floating, the application is active, and only page 0 sits
    // in the holder. The Previous button is hidden on that first page.
    EXPECT_TRUE(app().welcome().window->isKeyWindow());
    EXPECT_EQ(app().welcome().window->level(), ui::WindowLevel::Floating);
    EXPECT_TRUE(application().isActive());
    ASSERT_EQ(app().welcome().pageOrder.size(), 5u);
    EXPECT_EQ(app().welcome().pages[0]->superview(), app().welcome().pageHolder.get());
    EXPECT_EQ(app().welcome().pages[1]->superview(), nullptr);
    EXPECT_TRUE(app().welcome().previous->isHidden());
    EXPECT_TRUE(app().welcome().menuBarPicture->image());
}

// Of the stored values tried, only 1 shows the window, and so does the registered default when
// nothing is stored. Both 0 and 2 keep it closed.
INSTANTIATE_TEST_SUITE_P(StoredValues, WelcomeAtLaunch,
                         ::testing::Values(WelcomeCase{"RegisteredDefault", -1, true}, WelcomeCase{"One", 1, true},
                                           WelcomeCase{"Zero", 0, false}, WelcomeCase{"Two", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchInterface, WindowsStartAnEighthOfTheScreenBelowItsTop) {
    // The visible frame is 24 points shorter than the screen. The placement is measured from the
    // full height: 900 / 8 = 112.5 and the expected top is 900 - 112 = 788, so the eighth is
    // truncated.
    application().screens().setScreens({ui::Screen{{0, 0, 1440, 900}, {0, 0, 1440, 876}, 1, "Main"}});
    application().screens().setMouseLocation({100, 100});
    launch();
    for (const auto& window : {app().welcome().window, app().about().window}) {
        const auto frame = window->frame();
        EXPECT_EQ(frame.y + frame.height, 900.0 - 112.0);
        // The window is centred horizontally and the offset rounded down. For example, a width of
        // 601 gives floor(839 / 2) = 419.
        EXPECT_EQ(frame.x, std::floor((1440.0 - frame.width) / 2.0));
    }
    // The pointer on no screen: the main screen places it (not below every screen).
    application().screens().setMouseLocation({-5000, -5000});
    app().windows().setInitialPositionOfWindow(app().about().window);
    EXPECT_EQ(app().about().window->frame().y + app().about().window->frame().height, 900.0 - 112.0);
}

class OlderSystem : public LaunchInterface {
protected:
    // Stores 1 under the five lock and cursor keys before launch, so that a forced-off state can
    // be seen in both the controls and the saved values.
    void storeEveryOptionOn() {
        for (const char* key : {"Lock Screen For CDM", "Screen Lock Uses Mouse Activity", "Lock Screen After Inactivity",
                                "Enable Mouse Movement", "Stop Mouse Movement"}) {
            store(key, 1);
        }
    }
    // The last box, quickPreference, has no key of its own in the stored list above.
    std::vector<platform::Ref<ui::Button>> options() const {
        return {app().closedDisplay().controls.lockOnClose, app().screenLock().controls.usesMouse, app().screenLock().controls.afterInactivity,
                app().cursorMover().controls.moves, app().cursorMover().controls.stopWhenAway, app().screenLock().controls.quickPreference};
    }
};

TEST_F(OlderSystem, LockAndCursorOptionsAreForcedOffHiddenAndStoredOff) {
    // This system version is below the 10.14.0 used by ANewerSystemKeepsThem.
    application().setSystemVersion({10, 13, 6});
    storeEveryOptionOn();
    launch();
    for (const auto& box : options()) {
        EXPECT_EQ(box->state(), ui::ControlState::Off);
        EXPECT_FALSE(box->isEnabled());
    }
    // The inactivity delay control is disabled together with the box it depends on.
    EXPECT_FALSE(app().screenLock().controls.inactivityDelay->isEnabled());
    for (const auto& view : std::vector<platform::Ref<ui::View>>{
             app().closedDisplay().controls.lockOnClose, app().screenLock().controls.usesMouse, app().screenLock().controls.inactivityRow,
             app().screenLock().controls.heading, app().screenLock().controls.quickPreference, app().cursorMover().controls.group, app().cursorMover().controls.heading}) {
        EXPECT_TRUE(view->isHidden());
    }
    ASSERT_TRUE(user().openMenu(app().status().statusMenu));
    // Opening the status menu must not bring back the hidden quick preference.
    EXPECT_TRUE(app().screenLock().controls.quickPreference->isHidden()) << "the menu's opening keeps it away";
    sim().application->menuTracking().close();
    // On this system the status menu item tagged -93 exists but carries no view.
    ASSERT_TRUE(app().status().statusMenu->itemWithTag(-93));
    EXPECT_FALSE(app().status().statusMenu->itemWithTag(-93)->view());
    // Both the running-apps table and the trigger popover have their appearance forced to Light.
    EXPECT_EQ(app().runningApps().runningAppTable->appearance(), ui::Appearance::Light);
    EXPECT_EQ(app().triggers().triggerConfigPopver->appearance(), ui::Appearance::Light);

    // Saving writes the forced-off controls back, so every key that was stored as 1 now reads 0.
    app().preferences().savePreferences(&app());
    for (const char* key : {"Lock Screen For CDM", "Screen Lock Uses Mouse Activity", "Lock Screen After Inactivity",
                            "Enable Mouse Movement", "Stop Mouse Movement"}) {
        EXPECT_EQ(stored(key).asInteger(), 0) << key;
    }
}

TEST_F(OlderSystem, ANewerSystemKeepsThem) {
    application().setSystemVersion({10, 14, 0});
    storeEveryOptionOn();
    launch();
    // On the newer system the stored on states survive, and the boxes stay enabled and visible.
    for (const auto& box : {app().closedDisplay().controls.lockOnClose, app().cursorMover().controls.moves}) {
        EXPECT_EQ(box->state(), ui::ControlState::On);
        EXPECT_TRUE(box->isEnabled());
        EXPECT_FALSE(box->isHidden());
    }
    EXPECT_TRUE(app().status().statusMenu->itemWithTag(-93)->view());
    // The table has no appearance set here, so appearance() is empty instead of Light.
    EXPECT_FALSE(app().runningApps().runningAppTable->appearance());
}

}  // namespace
