// Loading a store into the controls: values the controls cannot take are
// logged, forgotten by the store and replaced, and loading goes on; the
// launch steps that follow the load.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "app/ControllerParts.h"
#include "app/triggers/TriggerControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/PopUpButton.h"
#include "features/general/GeneralPreferences.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/statistics/SessionStatistics.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/sim/SimLidState.h"
#include "platform/ui/UserNotificationCenter.h"
#include "tests/app/AppFixture.h"

using platform::Value;
namespace ui = platform::ui;

namespace {

// Builds the whole log line written when a stored value is rejected. For example, for "Icon Style"
// it is "Failed to load defaults value for key Icon Style".
std::string failureLine(const std::string& key) { return "Failed to load defaults value for key " + key; }

// The app is built but not yet launched, so each test can `store` raw values first and then run
// `launchThroughLoad` or the full `launch`.
class PreferencesLoad : public AppFixtureBeforeLaunch {};

// --- Pop-ups stored by position ------------------------------------------------------------

// The pop-up a case loads: a status menu's field or a feature's control.
using PopUpOf = platform::Ref<ui::PopUpButton> (*)(ControllerParts&);
// Takes a pointer to a StatusMenu member as a template argument, so that a status-menu pop-up fits
// the plain function pointer type PopUpOf without a capture.
template <platform::Ref<ui::PopUpButton> StatusMenu::*popUp>
platform::Ref<ui::PopUpButton> onStatusMenu(ControllerParts& app) {
    return app.status().*popUp;
}
platform::Ref<ui::PopUpButton> startSound(ControllerParts& app) { return app.notifications().controls.startSound; }
platform::Ref<ui::PopUpButton> endSound(ControllerParts& app) { return app.notifications().controls.endSound; }

// One case holds the raw value written under `key` before launch, how to reach the pop-up that
// loads it, the position expected afterwards, and whether the value is rejected.
struct PositionCase {
    const char* name;
    const char* key;
    Value stored;
    PopUpOf popUp;
    int64_t shown;      // position shown after the load
    bool recovered;     // logged and removed
    friend void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }
};

class PositionLoad : public PreferencesLoad, public ::testing::WithParamInterface<PositionCase> {};

// The test first runs only the load and checks the shown position, the log line, and whether the
// store forgot the key. It then finishes the launch, whose save writes the shown position back.
TEST_P(PositionLoad, AppliesOrRecoversTheStoredPosition) {
    const PositionCase& c = GetParam();
    store(c.key, c.stored);
    launchThroughLoad();
    EXPECT_EQ(c.popUp(app())->indexOfSelectedItem(), c.shown);
    EXPECT_EQ(logged(failureLine(c.key)), c.recovered);
    // Recovered keys read their registered default; the next save stores
    // what the pop-up shows.
    EXPECT_EQ(stored(c.key).isNull(), c.recovered);
    finishLaunch();
    // For example, with BeyondTheItems, 99 is rejected and logged, and "Icon Style" is removed.
    // The pop-up shows position 0, and finishing the launch stores 0.
    EXPECT_EQ(stored(c.key), Value(c.shown));
}

// A valid 4 is kept. Out-of-range positions (99, -5), a separator position (3), data and a list
// are all rejected and shown as position 0. The value -1 is accepted unlogged, with the two
// different outcomes noted below.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionLoad,
    ::testing::Values(
        PositionCase{"ValidPosition", "Icon Style", Value(4), &onStatusMenu<&StatusMenu::pAppr_IconStyle>, 4, false},
        PositionCase{"BeyondTheItems", "Icon Style", Value(99), &onStatusMenu<&StatusMenu::pAppr_IconStyle>, 0, true},
        PositionCase{"OnASeparator", "Icon Style", Value(3), &onStatusMenu<&StatusMenu::pAppr_IconStyle>, 0, true},
        PositionCase{"BelowMinusOne", "Status Bar Font Size", Value(-5),
                     &onStatusMenu<&StatusMenu::pAppr_statusTitleFontSz>, 0, true},
        PositionCase{"NotANumber", "Default Duration", Value::data({0x01}),
                     [](ControllerParts& a) { return a.general().controls.defaultDuration; }, 0, true},
        PositionCase{"AList", "Notification Sound End", Value::array({1}), &endSound, 0, true},
        // -1 selects nothing, unlogged; the hotkey action keeps no selection...
        PositionCase{"NoSelectionKept", "DefaultHotkeyAction", Value(-1),
                     [](ControllerParts& a) { return a.hotkeys().ifSessionActiveMenu; }, -1, false},
        // ...while the other pop-ups get their first item.
        PositionCase{"NoSelectionRepaired", "Notification Sound Start", Value(-1), &startSound, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored 1 is treated as an older value: it becomes 2 in the pop-up and is written to the store
// during launch itself.
TEST_F(PreferencesLoad, StatusClickOfAnOlderVersionIsRepairedAndStoredAtOnce) {
    store("Status Item Click", 1);
    launch();
    EXPECT_EQ(app().general().controls.statusItemClick->indexOfSelectedItem(), 2);
    EXPECT_EQ(stored("Status Item Click"), Value(2));
    EXPECT_TRUE(logged("Applying fix for status item click issue introduced with v4.1"));
    // Already on disk, without any save.
    platform::UserDefaults onDisk(defaults().path(), *sim().log);
    EXPECT_EQ(onDisk.object("Status Item Click"), Value(2));
}

// --- Pop-ups stored by tag -------------------------------------------------------------------

TEST_F(PreferencesLoad, TagsSelectTheirItemsAndUnknownTagsFallBackToTheRegisteredDefault) {
    store("Mouse Movement Interval", 300);          // an item's tag
    store("Lock Screen Inactivity Delay", 45);      // no item carries it
    store("Volume Level For CDM Warning", Value::array({}));  // no number at all
    launchThroughLoad();
    // The tag 300 matches an item, so that item is selected and nothing is logged.
    EXPECT_EQ(app().cursorMover().controls.interval->selectedTag(), 300);
    EXPECT_FALSE(logged(failureLine("Mouse Movement Interval")));

    // No item carries the tag 45, so the pop-up falls back to the registered default of 60, and
    // the store forgets the key.
    EXPECT_EQ(app().screenLock().controls.inactivityDelay->selectedTag(), 60);
    EXPECT_TRUE(logged(failureLine("Lock Screen Inactivity Delay")));
    EXPECT_TRUE(stored("Lock Screen Inactivity Delay").isNull());

    // An empty list gives no tag at all, so the registered default of 5 is selected and the
    // rejection is logged.
    EXPECT_EQ(app().closedDisplay().controls.toneVolume->selectedTag(), 5);
    EXPECT_TRUE(logged(failureLine("Volume Level For CDM Warning")));
}

// --- Checkboxes ------------------------------------------------------------------------------

TEST_F(PreferencesLoad, CheckboxValuesThatAreNoNumberAreDroppedAndTheCheckboxKeepsItsState) {
    store("Allow Display Sleep", true);  // a boolean reads as 1
    store("Allow Screen Saver", "1");    // so does a numeric text
    store("Lower Icon Opacity", Value::data({1, 2, 3}));
    store("Enable Statistics", Value::array({}));
    launchThroughLoad();
    // A boolean true and the text "1" both tick their checkboxes, and neither is logged.
    EXPECT_EQ(app().general().controls.allowDisplaySleep->state(), ui::ControlState::On);
    EXPECT_EQ(app().screenSaver().allowBox->state(), ui::ControlState::On);
    for (const char* key : {"Lower Icon Opacity", "Enable Statistics"}) {
        EXPECT_TRUE(logged(failureLine(key))) << key;
        EXPECT_TRUE(stored(key).isNull()) << key;
    }
    // Neither was touched by the load: both show the state they were built with.
    EXPECT_EQ(app().status().pAppr_LowIconOpac->state(), ui::ControlState::Off);
    EXPECT_EQ(app().statistics().enableBox->state(), ui::ControlState::Off);
    // The other checkboxes loaded on: a registered default of 1 ticks.
    EXPECT_EQ(app().status().pAppr_ShowSessDetails->state(), ui::ControlState::On);
}

// --- Fields, sliders, the custom item -----------------------------------------------------------

TEST_F(PreferencesLoad, FieldsAndSlidersTakeTheirValues) {
    // An empty text leaves the reminder field at its registered default of "60", while the text
    // "25" and the number 35 are taken as stored. Keys never stored show their defaults of 5 and
    // 8.
    store("Session Notification Interval", "");
    store("Drive Wake Interval", "25");
    store("Low Battery Percent", 35);
    launch();
    EXPECT_EQ(app().notifications().controls.reminderInterval->stringValue(), "60");
    EXPECT_EQ(app().rizorAvude().intervalField->stringValue(), "25");
    EXPECT_EQ(app().lowBattery().controls.threshold->doubleValue(), 35.0);
    EXPECT_EQ(app().screenSaver().delaySlider->doubleValue(), 5.0);
    EXPECT_EQ(app().status().pAppr_StatusItemPadSldr->doubleValue(), 8.0);
}

// Values of another kind than their key's registered default are said with
// the key, forgotten by the store and replaced by the default.
TEST_F(PreferencesLoad, ValuesOfTheWrongKindAreLoggedAndTakeTheRegisteredDefault) {
    // Rejected here: text that is no number, 1e27, NaN, data, and a list holding text. Kept: 20.0,
    // which is a whole number, and the numeric text "3".
    store("Start Session At Launch", "yes please");
    store("Screen Saver Delay", 1e27);
    store("Session Notification Interval", std::nan(""));
    store("Status Item Image Padding", Value::data({1, 2}));
    store("Drive Wake Interval", Value::array({"30"}));
    store("Low Battery Percent", 20.0);  // a whole number read without loss is kept
    store("Mouse Movement Smoothness", "3");
    launch();
    for (const char* key : {"Start Session At Launch", "Screen Saver Delay", "Session Notification Interval",
                            "Status Item Image Padding", "Drive Wake Interval"}) {
        // Each rejected key is logged exactly once, not once per control or per pass.
        EXPECT_EQ(logCount(failureLine(key)), 1u) << key;
        // After launch each rejected key holds a value again: the save writes what the control
        // shows. For example, "Drive Wake Interval" becomes "10" again, as checked below.
        EXPECT_NE(stored(key), Value()) << key << ": the next save stores what the control shows";
    }
    EXPECT_EQ(app().general().controls.startAtLaunch->state(), ui::ControlState::Off);
    // Because the rejected "Start Session At Launch" falls back to off, no session starts at
    // launch.
    EXPECT_FALSE(app().korvSession->isActive());
    EXPECT_EQ(app().screenSaver().delaySlider->doubleValue(), 5.0);
    EXPECT_EQ(app().notifications().controls.reminderInterval->stringValue(), "60");
    EXPECT_EQ(app().status().pAppr_StatusItemPadSldr->doubleValue(), 8.0);
    EXPECT_EQ(app().rizorAvude().intervalField->stringValue(), "10");
    EXPECT_EQ(stored("Drive Wake Interval"), Value("10"));
    for (const char* key : {"Low Battery Percent", "Mouse Movement Smoothness"}) {
        EXPECT_FALSE(logged(failureLine(key))) << key;
    }
    EXPECT_EQ(app().lowBattery().controls.threshold->doubleValue(), 20.0);
    EXPECT_EQ(app().cursorMover().controls.smoothness->doubleValue(), 3.0);
}

// Zero is accepted as an interval, so it is shown as "0" instead of being replaced by the default
// of 60.
TEST_F(PreferencesLoad, AStoredZeroReminderIntervalStaysZero) {
    store("Session Notification Interval", 0);
    launch();
    EXPECT_EQ(app().notifications().controls.reminderInterval->stringValue(), "0");
}

// Position 27 selects the custom item, whose tag is -2. Its title is built from the stored hours
// and minutes, here 0 and 30. Only the general pane's edit button is shown; the hotkey duration's
// button stays hidden, as its own key was left at the default.
TEST_F(PreferencesLoad, TheCustomDurationItemShowsTheStoredDurationAndItsEditButton) {
    store("Custom Time Default Duration Hours", 0);
    store("Custom Time Default Duration Minutes", 30);
    const int64_t customPosition = 27;  // after Indefinitely and the 26 durations
    store("Default Duration", customPosition);
    launch();
    EXPECT_EQ(app().general().controls.defaultDuration->selectedTag(), -2);
    EXPECT_EQ(app().general().controls.defaultDuration->titleOfSelectedItem(), "Other time: 0h 30m");
    EXPECT_FALSE(app().general().controls.editDefaultDuration->isHidden());
    EXPECT_TRUE(app().hotkeys().editStartDuration->isHidden());
}

// --- Launch steps after the controls hold their values ------------------------------------------

TEST_F(PreferencesLoad, ANonLaptopAlwaysAllowsClosedDisplaySleepAndDropsTheBatteryFunctions) {
    // On a non-laptop the stored 0 and 1 are overridden. Closed-display sleep is forced on,
    // lock-on-close is forced off, and both controls are disabled. So are the matching status-menu
    // items and the trigger action.
    setLaptop(false);
    store("Allow Closed-Display Sleep", 0);
    store("Lock Screen For CDM", 1);
    launch();
    EXPECT_FALSE(app().thisMacIsLaptop);
    EXPECT_EQ(app().closedDisplay().controls.allowSleep->state(), ui::ControlState::On);
    EXPECT_FALSE(app().closedDisplay().controls.allowSleep->isEnabled());
    EXPECT_EQ(app().closedDisplay().controls.lockOnClose->state(), ui::ControlState::Off);
    EXPECT_FALSE(app().closedDisplay().controls.lockOnClose->isEnabled());
    EXPECT_FALSE(app().status().csMenu_AllowClsdDispSleep->isEnabled());
    EXPECT_FALSE(app().status().qp_AllwSysSlpClsdDsply->isEnabled());
    EXPECT_FALSE(app().triggers().trigger_AllowClosedDisplaySleep->isEnabled());
    EXPECT_TRUE(logged("Disabling battery functions - none detected"));
    // Nothing asked about a lid that is not there.
    EXPECT_TRUE(processes().calls().empty());
}

// The app counts as a laptop here without `setLaptop`, and the closed lid set beforehand is read
// during launch.
TEST_F(PreferencesLoad, ALaptopProbesItsLid) {
    sim().system().lid->setClosed(true);
    launch();
    EXPECT_TRUE(app().thisMacIsLaptop);
    EXPECT_TRUE(app().closedDisplay().displayClosed);
    EXPECT_TRUE(app().closedDisplay().controls.allowSleep->isEnabled());
}

// The stored flag switches triggers on and is then written back as false, so the next launch does
// not switch them on again. The trigger timer is created and running.
TEST_F(PreferencesLoad, TriggersAskedForAtTheNextLaunchAreSwitchedOnOnce) {
    store("Enable Triggers On Launch", true);
    launch();
    EXPECT_EQ(app().triggers().enableBox->state(), ui::ControlState::On);
    EXPECT_EQ(stored("Enable Triggers On Launch"), Value(false));
    ASSERT_TRUE(app().triggerControl().triggerTimer);
    EXPECT_TRUE(app().triggerControl().triggerTimer->isValid());
}

// Default Duration position 1 gives 300 seconds. The activation reason "Started at launch" also
// appears in the subtitle of the last user notification.
TEST_F(PreferencesLoad, ASessionAtLaunchUsesTheDefaultDurationAndTellsTheUser) {
    store("Start Session At Launch", 1);
    store("Default Duration", 1);  // 5 minutes
    launch();
    ASSERT_TRUE(app().korvSession->isActive());
    EXPECT_EQ(app().korvSession->timeRemaining(), 300);
    EXPECT_EQ(app().korvSession->activationReason(), std::optional<std::string>("Started at launch"));
    ASSERT_FALSE(sim().userNotifications->history().empty());
    EXPECT_NE(sim().userNotifications->history().back().subtitle.value_or("").find("Started at launch"),
              std::string::npos);
}

// With nothing stored, "Start Session At Launch" reads its registered default of 0, so no session
// starts and no notification is sent.
TEST_F(PreferencesLoad, NoSessionAtLaunchUnlessAskedFor) {
    launch();
    EXPECT_FALSE(app().korvSession->isActive());
    EXPECT_TRUE(sim().userNotifications->history().empty());
}

}  // namespace
