/*
 * Tests the app's window control against a simulated platform. It covers popovers that close on
 * their own or through a shared close button, windows opened by menu tag, sheets and how they end,
 * where new windows are placed, when the dock icon shows, and the custom-duration popover and
 * default-duration sheet. The fixture builds on a session fixture and adds helpers: one opens a
 * window by tag through a throwaway menu item, one shows a popover under the status item's button,
 * and one reads the simulated activation policy. Tests act through the scripted user and the
 * simulated application, screens and calendar, then check what is visible and what is stored.
 * Parameterized suites cover screen placement, typed end times and the one-minute minimum
 * duration.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "features/general/GeneralPreferences.h"
#include "core/PreferenceKeys.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/alerts/KorvAlert.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/windows/PopoverCloseButton.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunningApplication.h"
#include "platform/ui/Screens.h"
#include "platform/ui/StatusBarButton.h"
#include "platform/ui/Workspace.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/WelcomeWindow.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/durations/DurationSheet.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "interface/windows/ShowWindowTag.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popover.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

namespace ui = platform::ui;
using platform::graphics::Rect;
using ui::ControlState::Mixed;
using ui::ControlState::Off;
using ui::ControlState::On;

class WindowsAndPopovers : public SessionFixture {
protected:
    // The menu item exists only to carry the tag that showAnyWindow reads to choose which window
    // or popover to open.
    void showByTag(int64_t tag) {
        auto item = ui::MenuItem::make("");
        item->setTag(tag);
        app().windows().showAnyWindow(item.get());
    }
    void showOver(const platform::Ref<ui::Popover>& popover) {
        // Anchors the popover to a 20 by 20 point rectangle on the status item's button, on its
        // MinY edge.
        popover->show({0, 0, 20, 20}, app().status().statusItem->button(), ui::RectEdge::MinY);
    }
    ui::ActivationPolicy policy() const { return sim().application->activationPolicy(); }
};

// --- Popovers -------------------------------------------------------------------------------

TEST_F(WindowsAndPopovers, TransientPopoversCloseOnAClickOutsideAndOnLosingFocus) {
    // Tag -2 opens the custom-duration popover, which must also become the key window at once.
    showByTag(-2);
    ASSERT_TRUE(app().customDuration().popover->isShown());
    EXPECT_TRUE(app().customDuration().popover->window()->isKeyWindow()) << "it takes the keyboard at once";
    user().clickOutside();
    EXPECT_FALSE(app().customDuration().popover->isShown());

    // Tag -3 opens the running-apps popover; switching to a newly launched application takes focus
    // away, which must close it.
    showByTag(-3);
    ASSERT_TRUE(app().runningApps().runningAppsPopover->isShown());
    ui::RunningApplication::Info info;
    info.processIdentifier = 900;
    info.localizedName = "Editor";
    const auto editor = sim().workspace->applicationLaunched(info);
    ASSERT_TRUE(user().switchToApplication(*editor));
    EXPECT_FALSE(app().runningApps().runningAppsPopover->isShown());
}

TEST_F(WindowsAndPopovers, AnOpenCloseButtonPopoverClosesBeforeAnotherShows) {
    showOver(app().screenSaverExceptions().screenSaverExcPopover);
    const auto& first = app().screenSaverExceptions().screenSaverExcPopover->window();
    // Showing this popover adds exactly one child window, the close button's window, laid over it.
    ASSERT_EQ(first->childWindows().size(), 1u) << "the close button rides above it";
    EXPECT_FALSE(first->styleMask() & ui::WindowStyle::Resizable);
    const platform::Ref<ui::Window> closeWindow = app().popoverClose().popoverCloseWindow;
    EXPECT_EQ(closeWindow->frame().width, 16);

    // Showing a second popover that carries the close button must first close the first one and
    // move the close window off it.
    showOver(app().triggers().triggerConfigPopver);
    EXPECT_FALSE(app().screenSaverExceptions().screenSaverExcPopover->isShown());
    EXPECT_TRUE(first->childWindows().empty());
    EXPECT_FALSE(closeWindow->isVisible());
    ASSERT_TRUE(app().triggers().triggerConfigPopver->isShown());

    // Its own close button closes it; a popover that is closed already is left alone.
    ASSERT_TRUE(user().click(*app().popoverClose().popoverCloseButton));
    EXPECT_FALSE(app().triggers().triggerConfigPopver->isShown());
    // Calling closePopover again with no popover shown must leave things unchanged and not reopen
    // it.
    app().windows().closePopover(app().popoverClose().popoverCloseButton.get());
    EXPECT_FALSE(app().triggers().triggerConfigPopver->isShown());
}

// Each popover that carries the close button is the one its click closes,
// and the button leaves with it, ready for the next one.
TEST_F(WindowsAndPopovers, TheCloseButtonClosesWhicheverPopoverCarriesIt) {
    // The three popovers that carry the close button, each paired with a name that SCOPED_TRACE
    // reports on failure.
    const std::vector<std::pair<const char*, platform::Ref<ui::Popover>>> carriers{
        {"exception list", app().screenSaverExceptions().screenSaverExcPopover},
        {"trigger's exception list", app().screenSaverExceptions().trigger_screenSaverExcPopover},
        {"criterion", app().triggers().triggerConfigPopver}};
    for (const auto& [name, popover] : carriers) {
        SCOPED_TRACE(name);
        showOver(popover);
        ASSERT_EQ(popover->window()->childWindows().size(), 1u);
        // Held before the click so that its visibility can still be checked after the button
        // leaves the popover.
        const platform::Ref<ui::Window> closeWindow = app().popoverClose().popoverCloseWindow;
        ASSERT_TRUE(user().click(*app().popoverClose().popoverCloseButton));
        EXPECT_FALSE(popover->isShown());
        EXPECT_TRUE(popover->window()->childWindows().empty());
        EXPECT_FALSE(closeWindow->isVisible());
        EXPECT_EQ(app().popoverClose().popoverCloseView->superview(), nullptr) << "the button left its window";
        // The trigger sheet's Save button must be enabled again once the popover is gone.
        EXPECT_TRUE(app().triggers().triggerEditor.triggerConfigSave->isEnabled()) << "the sheet answers again";
    }
}

TEST_F(WindowsAndPopovers, TheGlobalExceptionListIsStoredWhenItsPopoverCloses) {
    // The value is added only to the array controller; closing the popover is what must write it
    // to the stored preference.
    app().screenSaverExceptions().screenSaverExc_ArrayController->addObject(platform::Value("Slides"));
    showOver(app().screenSaverExceptions().screenSaverExcPopover);
    app().screenSaverExceptions().screenSaverExcPopover->close();
    EXPECT_EQ(stored(PrefKey::ScreenSaverExceptions), platform::Value(platform::Value::Array{platform::Value("Slides")}));
}

// --- Windows by tag, sheets -----------------------------------------------------------------

TEST_F(WindowsAndPopovers, TagsOpenTheirWindowsAndOtherTagsNothing) {
    // Tag 101 opens Preferences as the key window, and tag -20 opens About at the floating level.
    showByTag(101);
    EXPECT_TRUE(app().prefs().prefsWindow->isVisible());
    EXPECT_TRUE(app().prefs().prefsWindow->isKeyWindow());
    showByTag(-20);
    EXPECT_TRUE(app().about().window->isVisible());
    EXPECT_EQ(app().about().window->level(), ui::WindowLevel::Floating);
    const auto windows = sim().application->windows().size();
    // Tag 7 opens nothing, so the application's window count stays as it was.
    showByTag(7);
    EXPECT_EQ(sim().application->windows().size(), windows);
}

TEST_F(WindowsAndPopovers, ClosingASheetEndsEverySheetAndTracksTheTriggerSheet) {
    showByTag(101);
    app().triggers().triggerEditor.triggerConfigWindow = std::make_shared<ui::Window>(*sim().application, Rect{0, 0, 300, 200});
    auto closeButton = ui::Button::push("Close");
    auto holder = std::make_shared<ui::View>(Rect{0, 0, 300, 200});
    holder->addSubview(closeButton);
    app().triggers().triggerEditor.triggerConfigWindow->setContentView(holder);
    ASSERT_TRUE(app().prefs().prefsWindow->beginSheet(app().triggers().triggerEditor.triggerConfigWindow));
    // Beginning the trigger sheet on Preferences sets the flag that marks it open.
    EXPECT_TRUE(app().triggers().runningAppsTriggerWindowIsOpen);

    // Closing from a button inside one sheet must end every sheet on Preferences and clear the
    // trigger flag.
    app().windows().closeAnyWindow(closeButton.get());
    EXPECT_TRUE(app().prefs().prefsWindow->sheets().empty());
    EXPECT_FALSE(app().triggers().triggerEditor.triggerConfigWindow->isVisible());
    EXPECT_FALSE(app().triggers().runningAppsTriggerWindowIsOpen);
}

// --- Sheets -------------------------------------------------------------------------------

// The plain sheets, begun as the program begins them, each ended by Escape
// and by the window manager's close as by its own button: no longer attached
// to its window (which would refuse to begin it again), and shown again when
// begun again.
TEST_F(WindowsAndPopovers, EachPlainSheetEndsOnEscapeAndOnTheWindowManagersClose) {
    struct PlainSheet {
        const char* name;
        std::function<void(ControllerParts&)> begin;
        std::function<ui::Window&(ControllerParts&)> sheet;
    };
    // Each entry begins a sheet the way the app does and returns that sheet window, so one loop
    // can test all three.
    const PlainSheet sheets[] = {
        {"custom pictures", [](ControllerParts& a) { a.windows().beginCustomImageSheet(); },
         [](ControllerParts& a) -> ui::Window& { return *a.customImageSheet().sheet; }},
        {"default duration",
         [](ControllerParts& a) { a.windows().editDefaultDuration(a.general().controls.editDefaultDuration.get()); },
         [](ControllerParts& a) -> ui::Window& { return *a.durationSheet().sheet; }},
        {"credits", [](ControllerParts& a) { a.about().showCredits(); },
         [](ControllerParts& a) -> ui::Window& { return *a.about().credits; }},
    };
    // Preferences and About must both be open, because these sheets attach to one or the other.
    showByTag(ShowWindowPreferences);
    showByTag(ShowWindowAbout);
    for (const PlainSheet& plain : sheets) {
        // The sheet window is fetched once and reused for all three ways of ending it, so the same
        // window must begin again each time.
        ui::Window& sheet = plain.sheet(app());
        for (const char* way : {"Escape", "the window manager's close", "none: begun again"}) {
            SCOPED_TRACE(std::string(plain.name) + ", " + way);
            plain.begin(app());
            EXPECT_TRUE(sheet.isSheet() && sheet.isVisible());
            // Without a sheet there is no sheetParent to end it through, so the loop for this
            // sheet stops.
            if (!sheet.isSheet()) break;
            // Comparing as string_view compares the text, not the pointers.
            if (way == std::string_view("Escape")) {
                EXPECT_TRUE(user().pressKey(sheet, "\x1b"));
            } else if (way == std::string_view("the window manager's close")) {
                EXPECT_TRUE(user().closeWindow(sheet));
            } else {
                // Ended straight through its parent, to show that a sheet begun again after the
                // other two endings is still a proper sheet.
                sheet.sheetParent()->endSheet(&sheet, 0);
            }
            EXPECT_FALSE(sheet.isVisible());
            EXPECT_FALSE(sheet.isSheet());
        }
    }
}

// --- Placement ----------------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    // A zero width stands for "on no screen": the mouse is then moved to 5000,5000.
    Rect mouseScreen;       // the screen the mouse is on; zero size: on no screen
    double expectedOriginY;  // for a window 400 high
};

class Placement : public WindowsAndPopovers, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, WindowsGoAnEighthBelowTheTopOfTheScreenUnderTheMouse) {
    const Rect main{0, 0, 1440, 900};
    const Rect leftBelow{-1280, -1024, 1280, 1024};
    // The main screen is 1440 by 900 at the origin; the second screen sits to the left and below,
    // with its top edge at y = 0.
    sim().screens->setScreens({ui::Screen{main, main, 1, "Main"}, ui::Screen{leftBelow, leftBelow, 2, "Left"}});
    const Rect on = GetParam().mouseScreen;
    user().moveMouse(on.width > 0 ? platform::graphics::Point{on.x + 10, on.y + 10}
                                  : platform::graphics::Point{5000, 5000});
    auto window = std::make_shared<ui::Window>(*sim().application, Rect{0, 0, 500, 400});
    // The 500 by 400 window is placed with its top an eighth of the screen's height below the top
    // of the screen under the mouse.
    app().windows().setInitialPositionOfWindow(window);
    EXPECT_EQ(window->frame().y, GetParam().expectedOriginY);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Placement,
    ::testing::Values(PlacementCase{"Main", {0, 0, 1440, 900}, 900 - 400 - 112},
                      // The top edge at 0: the window goes below the origin.
                      PlacementCase{"LeftAndBelow", {-1280, -1024, 1280, 1024}, -400 - 128},
                      // Not -400 any more: the main screen decides.
                      PlacementCase{"NoScreen", {0, 0, 0, 0}, 900 - 400 - 112}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Dock icon ----------------------------------------------------------------------------

TEST_F(WindowsAndPopovers, DockIconShowsWhileAWindowIsUpAndThenFollowsTheCheckbox) {
    // Runs for Preferences, About and the welcome window, each with the box cleared and then set.
    for (auto* window : {&app().prefs().prefsWindow, &app().about().window, &app().welcome().window}) {
        for (const int state : {Off, On}) {
            SCOPED_TRACE(testing::Message() << (*window)->title() << " state " << state);
            // Setting Off and then On, each applied, forces the Accessory policy whatever the
            // previous case left, before the case's own state is set without being applied.
            app().general().hideDockIcon.set(Off);
            app().windows().showHideDockIcon(&app());
            app().general().hideDockIcon.set(On);
            app().windows().showHideDockIcon(&app());
            ASSERT_EQ(policy(), ui::ActivationPolicy::Accessory);
            app().general().hideDockIcon.set(state);

            (*window)->makeKeyAndOrderFront();
            // Any of these windows coming to the front brings the dock icon back, whatever the box
            // says.
            EXPECT_EQ(policy(), ui::ActivationPolicy::Regular);
            ASSERT_TRUE(user().closeWindow(**window));
            // After the window closes and 0.2 s pass, the policy follows the box: Accessory when
            // set, Regular when cleared.
            advance(0.2);
            EXPECT_EQ(policy(), state == On ? ui::ActivationPolicy::Accessory : ui::ActivationPolicy::Regular);
        }
    }
    // A mixed box leaves the policy as it is.
    app().general().controls.hideDockIcon->setAllowsMixedState(true);
    app().general().hideDockIcon.set(Mixed);
    for (const auto policyBefore : {ui::ActivationPolicy::Regular, ui::ActivationPolicy::Accessory}) {
        sim().application->setActivationPolicy(policyBefore);
        app().windows().showHideDockIcon(&app());
        EXPECT_EQ(policy(), policyBefore);
    }
}

TEST_F(WindowsAndPopovers, OlderSystemsFloatTheWindowsInsteadOfShowingTheDockIcon) {
    // On 10.14.0 the dock icon stays hidden with the box set; the Preferences and About windows
    // float instead.
    sim().application->setSystemVersion({10, 14, 0});
    app().general().hideDockIcon.set(On);
    app().windows().showHideDockIcon(&app());
    app().prefs().prefsWindow->makeKeyAndOrderFront();
    EXPECT_EQ(policy(), ui::ActivationPolicy::Accessory);
    EXPECT_EQ(app().prefs().prefsWindow->level(), ui::WindowLevel::Floating);
    EXPECT_EQ(app().about().window->level(), ui::WindowLevel::Floating);
}

// --- The custom-duration popover and sheet ---------------------------------------------------

TEST_F(WindowsAndPopovers, CustomDurationPopoverRemembersItsValuesAndKeepsItsPickersEqual) {
    // The shown time must be today at 14:37, built through the simulated calendar, with no
    // seconds.
    setTime(3, 14, 37);
    // Set directly, without storing; since nothing is stored, opening the popover leaves the
    // field's text as it is.
    app().customDuration().hours->setStringValue("7");
    showByTag(-2);
    const auto shown = app().customDuration().timePicker->dateValue();
    EXPECT_EQ(shown, sim().calendar->todayAt(14, 37, now())) << "the current hour and minute, no seconds";
    EXPECT_EQ(app().customDuration().hours->stringValue(), "7") << "nothing stored: the field keeps its text";
    // The "for" part is the only view shown until the type selector is switched.
    ASSERT_EQ(app().customDuration().shownPart->subviews().size(), 1u);
    EXPECT_EQ(app().customDuration().shownPart->subviews().front(), app().customDuration().forPart);

    ASSERT_TRUE(user().type(*app().customDuration().timePicker, "15:37"));
    // Typing 15:37 over 14:37 moves both the picker and the clock by 3600 seconds.
    EXPECT_EQ(app().customDuration().timePicker->dateValue(), shown + 3600);
    EXPECT_EQ(app().customDuration().clock->dateValue(), shown + 3600) << "the clock follows the time typed";
    ASSERT_TRUE(user().type(*app().customDuration().hours, ""));
    ASSERT_TRUE(user().type(*app().customDuration().minutes, "45"));
    // Clicking outside closes the popover, which stores both fields as typed, an empty hours field
    // included.
    user().clickOutside();
    EXPECT_EQ(stored(PrefKey::CustomSingleUseHours), platform::Value("")) << "stored as typed, even empty";
    EXPECT_EQ(stored(PrefKey::CustomSingleUseMinutes), platform::Value("45"));

    // The field is changed without storing; reopening must bring back the stored 45, and segment 1
    // swaps in the "until" part.
    app().customDuration().minutes->setStringValue("1");
    ASSERT_TRUE(user().clickSegment(*app().customDuration().typeSelector, 1));
    showByTag(-2);
    EXPECT_EQ(app().customDuration().minutes->stringValue(), "45");
    EXPECT_EQ(app().customDuration().timePicker->dateValue(), shown + 3600);
    EXPECT_EQ(app().customDuration().shownPart->subviews().front(), app().customDuration().untilPart);
}

TEST_F(WindowsAndPopovers, CustomDurationFieldsLeftEmptyComeBackEmptyAfterARestart) {
    showByTag(-2);
    ASSERT_TRUE(user().type(*app().customDuration().hours, ""));
    ASSERT_TRUE(user().type(*app().customDuration().minutes, "45"));
    user().clickOutside();
    // Terminating, reloading the defaults and launching again checks that the stored empty string
    // loads back without a failure being logged.
    controller().applicationWillTerminate();
    defaults().reload();
    launch();
    EXPECT_FALSE(logged("Failed to load defaults value for key Custom Time Single-Use"));
    showByTag(-2);
    EXPECT_EQ(app().customDuration().hours->stringValue(), "");
    EXPECT_EQ(app().customDuration().minutes->stringValue(), "45");
}

TEST_F(WindowsAndPopovers, CustomDurationPopoverStartsASession) {
    showByTag(-2);
    ASSERT_TRUE(user().type(*app().customDuration().hours, "1"));
    ASSERT_TRUE(user().type(*app().customDuration().minutes, "30"));
    // Starting the session must also close the popover.
    app().sessions().startOtherTimedSession(&app());
    EXPECT_TRUE(active());
    EXPECT_FALSE(app().customDuration().popover->isShown());
}

// "End at:" as a person types it: each form of 17:00 on the person's clock
// ends the session at 17:00 (not at the time the view held, 14:56, which is
// 23 h 18 m away by then), by Start or by Return; a text that is no time
// starts nothing, whatever the view held before.
struct UntilTypedCase {
    const char* typed;
    bool hours24;
    bool byReturn;
    bool starts;
};

class UntilTyped : public WindowsAndPopovers, public ::testing::WithParamInterface<UntilTypedCase> {};

TEST_P(UntilTyped, TheSessionEndsAtTheTimeTypedOrNoneStarts) {
    const UntilTypedCase& c = GetParam();
    sim().calendar->setPrefers24HourClock(c.hours24);
    setTime(3, 15, 38);
    // The view's last time, 14:56, is stored as 23 h 18 m ahead of the current 15:38; a typed time
    // must replace it, not add to it.
    store(PrefKey::OtherTimeClockLastSelection, platform::Value(sim().calendar->todayAt(14, 56, now())));
    // Segment 1 selects the "until" form before the popover opens.
    ASSERT_TRUE(user().clickSegment(*app().customDuration().typeSelector, 1));
    showByTag(-2);
    ASSERT_TRUE(app().customDuration().popover->isShown());
    // The beep count is taken before typing, so a refused text must add exactly one beep.
    const size_t beeps = sim().application->beepCount();

    auto& picker = *app().customDuration().timePicker;
    // type returns whether the text parsed as a time, so it should match whether the session
    // starts.
    EXPECT_EQ(user().type(picker, c.typed), c.starts);
    if (c.byReturn) {
        EXPECT_EQ(user().endEditing(picker), c.starts);
    } else {
        ASSERT_TRUE(user().click(*app().customDuration().startButton));
    }
    if (!c.starts) {
        EXPECT_FALSE(active());
        EXPECT_EQ(sim().application->beepCount(), beeps + 1);
        EXPECT_TRUE(app().customDuration().popover->isShown()) << "the view stays, showing what was typed";
        // The refused text is kept as typed, so the person still sees what they entered.
        EXPECT_EQ(picker.refusedText(), c.typed);
        return;
    }
    ASSERT_TRUE(active());
    EXPECT_FALSE(app().customDuration().popover->isShown());
    const auto end = app().sessions().clockSessionEnd();
    ASSERT_TRUE(end.has_value());
    // Every accepted form must end at 17:00 today on the simulated calendar.
    EXPECT_EQ(*end, sim().calendar->todayAt(17, 0, now()));
}

INSTANTIATE_TEST_SUITE_P(Forms, UntilTyped,
                         ::testing::Values(UntilTypedCase{"1700", true, false, true},
                                           UntilTypedCase{"17:00", true, true, true},
                                           UntilTypedCase{"17.00", true, false, true},
                                           UntilTypedCase{"5:00 PM", false, true, true},
                                           UntilTypedCase{"5 pm", false, false, true},
                                           UntilTypedCase{"abc", true, false, false},
                                           UntilTypedCase{"17:6", false, true, false}));

// Return in the hours or minutes starts the session too: Start is the view's
// Return button. Tab from one field to the next starts nothing.
TEST_F(WindowsAndPopovers, ReturnInTheCustomDurationPopoverStartsItsSession) {
    showByTag(-2);
    ASSERT_TRUE(user().type(*app().customDuration().hours, "1"));
    // Tab, simulated by leave, moves on without starting anything; only Return in minutes starts
    // the session.
    ASSERT_TRUE(user().leave(*app().customDuration().hours));
    EXPECT_FALSE(active());
    ASSERT_TRUE(user().type(*app().customDuration().minutes, "30"));
    ASSERT_TRUE(user().endEditing(*app().customDuration().minutes));
    EXPECT_TRUE(active());
    EXPECT_FALSE(app().customDuration().popover->isShown());
}

struct SheetCase {
    const char* hours;
    const char* minutes;
    const char* storedHours;
    const char* storedMinutes;
    bool alerts;
};

class DurationSheet : public WindowsAndPopovers, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(DurationSheet, TheSheetKeepsAtLeastOneMinute) {
    const SheetCase& c = GetParam();
    // The Sessions pane is shown first, so editDefaultDuration below edits the default duration
    // rather than the hotkey's.
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "1Sessions"));
    app().windows().editDefaultDuration(app().general().controls.editDefaultDuration.get());
    ASSERT_EQ(app().durationSheet().sheet->sheetParent(), app().prefs().prefsWindow.get());
    // An unset hours value shows as "0", from the registered integer default.
    EXPECT_EQ(app().durationSheet().hours->stringValue(), "0") << "the registered integer";
    app().durationSheet().hours->setStringValue(c.hours);
    app().durationSheet().minutes->setStringValue(c.minutes);
    const auto alerts = user().alertsShown().size();
    // The answer is scripted before saving so that the alert for a too-short duration is dismissed
    // by its first button.
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0));
    app().windows().saveDefaultDuration(&app());
    EXPECT_EQ(user().alertsShown().size(), alerts + (c.alerts ? 1 : 0));
    EXPECT_EQ(stored(PrefKey::CustomDefaultHours), platform::Value(c.storedHours));
    EXPECT_EQ(stored(PrefKey::CustomDefaultMinutes), platform::Value(c.storedMinutes));
    // Saving the default duration must leave the hotkey's key unset.
    EXPECT_EQ(stored(PrefKey::CustomHotkeyHours), platform::Value());
    EXPECT_TRUE(app().prefs().prefsWindow->sheets().empty());
}

INSTANTIATE_TEST_SUITE_P(Minimum, DurationSheet,
                         ::testing::Values(SheetCase{"", "", "0", "1", true}, SheetCase{"0", "0", "0", "1", true},
                                           SheetCase{"0", "", "0", "1", true}, SheetCase{"00", "0", "0", "1", true},
                                           SheetCase{"-1", "30", "0", "1", true},
                                           SheetCase{"0", "5", "0", "5", false},
                                           SheetCase{"02", "30", "02", "30", false}));

TEST_F(WindowsAndPopovers, SavingRetitlesTheCustomItemOrWritesTheHotkeyKeys) {
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "1Sessions"));
    app().windows().editDefaultDuration(app().general().controls.editDefaultDuration.get());
    app().durationSheet().hours->setStringValue("2");
    app().durationSheet().minutes->setStringValue("30");
    app().windows().saveDefaultDuration(&app());
    // The custom item in the default-duration menu is retitled as the localized prefix, then the
    // hours and minutes, each followed by its localized unit.
    const auto item = app().general().controls.defaultDuration->menu()->itemWithTag(SessionStartCustomDefault);
    const auto& strings = *sim().strings;
    EXPECT_EQ(item->title(), strings.localized("gen_use_other_time_colon") + " 2" +
                                 strings.localized("duration_abbrv_hours_h") + " 30" +
                                 strings.localized("duration_abbrv_minutes_m"));

    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "4Hotkeys"));
    // From the Hotkeys pane the same sheet edits the hotkey's own duration, starting from "0".
    app().windows().editDefaultDuration(app().hotkeys().editStartDuration.get());
    EXPECT_EQ(app().durationSheet().hours->stringValue(), "0") << "the hotkey's own duration";
    app().durationSheet().hours->setStringValue("3");
    app().durationSheet().minutes->setStringValue("15");
    app().windows().saveDefaultDuration(&app());
    EXPECT_EQ(stored(PrefKey::CustomHotkeyHours), platform::Value("3"));
    EXPECT_EQ(stored(PrefKey::CustomHotkeyMinutes), platform::Value("15"));
    // Saving the hotkey's duration leaves the default hours stored earlier untouched.
    EXPECT_EQ(stored(PrefKey::CustomDefaultHours), platform::Value("2"));
}

}  // namespace
