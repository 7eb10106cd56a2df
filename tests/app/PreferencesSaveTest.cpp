// Saving every control back to the store, the follow-ups that depend on the
// control that asked, the dependent controls, and saving once blocked.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/windows/WindowControl.h"
#include "interface/durations/DurationSheet.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "app/DeclaredSettings.h"
#include "features/general/GeneralPreferences.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/screen_lock/ScreenLock.h"
#include "platform/foundation/Files.h"
#include "platform/ui/Event.h"
#include "platform/ui/Shortcut.h"
#include "tests/app/AppFixture.h"

using platform::Value;
namespace ui = platform::ui;

namespace {

// Read from the declarations, so that a setting added later is covered too:
// on a fresh store, a save holds every setting declared saved with the window
// at its default in the kind its declaration gives it, the two controls that
// keep their own values, and nothing else.
TEST_F(AppFixture, ASaveWritesEveryDeclaredSavedKeyInItsKindAndNothingElse) {
    std::map<std::string, Value> reads;
    for (const SettingDeclaration* declared : declaredSettings()) {
        if (declared->savedWithWindow) {
            reads.emplace(declared->key, declared->registered());
        }
    }
    ASSERT_FALSE(reads.empty());
    const auto keysBefore = defaults().persistentKeys();
    app().preferences().savePreferences(&app());

    for (const auto& [key, value] : reads) {
        // Equality of values includes their kind: a boolean or a text written as a number fails.
        EXPECT_EQ(stored(key), value) << key;
    }
    EXPECT_EQ(stored("Enable Statistics"), Value(1)) << "the statistics box's state";
    EXPECT_EQ(stored("Drive Wake Interval"), Value("10")) << "the drives' interval field's text";
    const std::set<std::string> before(keysBefore.begin(), keysBefore.end());
    for (const std::string& key : defaults().persistentKeys()) {
        if (!before.contains(key)) {
            EXPECT_TRUE(reads.contains(key) || key == "Enable Statistics" || key == "Drive Wake Interval")
                << key << " is written by a save without being declared saved with the window";
        }
    }
}

TEST_F(AppFixture, ASaveStoresWhatTheUserChose) {
    // The Sessions pane shows one of its two groups at a time; both are used here.
    app().prefs().pSess_AllSssnStckVw->setHidden(false);
    app().prefs().pSess_NonTriggerSssnStckVw->setHidden(false);
    // The cursor mover's and the drives' controls are usable while their features are on.
    ASSERT_TRUE(user().click(*app().cursorMover().controls.moves));
    app().rizorAvude().enabled.set(true);
    ASSERT_TRUE(user().chooseTag(*app().cursorMover().controls.startDelay, 1800));
    ASSERT_TRUE(user().choose(*app().status().pAppr_IconStyle, 9));
    ASSERT_TRUE(user().click(*app().general().controls.allowDisplaySleep));
    app().lowBattery().endOnLowBattery.set(true);
    app().preferences().reactToPrefsChange(&app());
    ASSERT_TRUE(user().slide(*app().lowBattery().controls.threshold, 37.9));
    ASSERT_TRUE(user().type(*app().notifications().controls.reminderInterval, ""));
    ASSERT_TRUE(user().type(*app().rizorAvude().intervalField, "45"));
    app().preferences().savePreferences(&app());

    EXPECT_EQ(stored("Mouse Movement Inactivity Delay"), Value(1800));
    EXPECT_EQ(stored("Icon Style"), Value(9));
    EXPECT_EQ(stored("Allow Display Sleep"), Value(1));
    EXPECT_EQ(stored("Low Battery Percent"), Value(37));
    // An empty reminder interval becomes 60, in the field and in the store.
    EXPECT_EQ(app().notifications().controls.reminderInterval->stringValue(), "60");
    EXPECT_EQ(stored("Session Notification Interval"), Value(60));
    EXPECT_EQ(stored("Drive Wake Interval"), Value("45"));
    // The whole store reaches the disk.
    platform::UserDefaults onDisk(defaults().path(), *sim().log);
    EXPECT_EQ(onDisk.object("Icon Style"), Value(9));
}

// Each of these controls reaches the file the moment the person changes it,
// not with some later save: a crash in between loses nothing.
TEST_F(AppFixture, TheWarningTonesControlsAndARecordedHotkeyReachTheFileAtOnce) {
    // The Sessions pane shows one of its two groups at a time; both are used here.
    app().prefs().pSess_AllSssnStckVw->setHidden(false);
    app().prefs().pSess_NonTriggerSssnStckVw->setHidden(false);
    ClosedDisplay::Controls& tone = app().closedDisplay().controls;
    const auto shortcut = ui::Shortcut::forKey("k", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    const struct {
        const char* key;
        std::function<bool()> change;
        Value stored;
    } cases[] = {
        {"Enable CDM Warning", [&] { return user().click(*tone.playTone); }, Value(1)},
        {"Repeat CDM Warning", [&] { return user().click(*tone.repeatTone); }, Value(1)},
        {"Repeat Interval For CDM Warning", [&] { return user().chooseTag(*tone.repeatInterval, 300); }, Value(300)},
        {"Adjust Volume For CDM Warning", [&] { return user().click(*tone.adjustVolume); }, Value(1)},
        {"Volume Level For CDM Warning", [&] { return user().chooseTag(*tone.toneVolume, 25); }, Value(25)},
        {"StartHotkey", [&] { return user().recordShortcut(*app().hotkeys().startRecorder, shortcut); },
         shortcut.toValue()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(c.change());
        EXPECT_EQ(platform::UserDefaults(defaults().path(), *sim().log).object(c.key), c.stored);
    }
}

// The sweep of the dependent controls runs after a checkbox's save, not after
// a pop-up's: its own debug row says when it ran.
TEST_F(AppFixture, OnlyACheckboxSenderRunsTheDependentUpdate) {
    watchRuns();
    app().preferences().savePreferences(app().status().pAppr_IconStyle.get());
    EXPECT_EQ(runs("reactToPrefsChange"), 0u);
    app().preferences().savePreferences(app().status().pAppr_ShowTimeBar.get());
    EXPECT_EQ(runs("reactToPrefsChange"), 1u);
    const ui::Button& box = *app().status().pAppr_ShowTimeBar;
    EXPECT_TRUE(typeid(box) == typeid(ui::Button));
}

TEST_F(AppFixture, ChoosingTheCustomDurationWithoutAFullCustomDurationOpensTheSheet) {
    store("Custom Time Default Duration Minutes", 30);
    ASSERT_TRUE(user().chooseTag(*app().general().controls.defaultDuration, -2));
    EXPECT_FALSE(app().general().controls.editDefaultDuration->isHidden());
    EXPECT_EQ(app().durationSheet().sheet->sheetParent(), app().prefs().prefsWindow.get());
    EXPECT_EQ(app().durationSheet().minutes->stringValue(), "30") << "the default duration's own values";
    app().windows().endAnySheet(&app());

    store("Custom Time Default Duration Hours", 2);
    ASSERT_TRUE(user().chooseTag(*app().general().controls.defaultDuration, 900));
    EXPECT_TRUE(app().general().controls.editDefaultDuration->isHidden());
    ASSERT_TRUE(user().chooseTag(*app().general().controls.defaultDuration, -2));
    EXPECT_FALSE(app().durationSheet().sheet->isSheet());
    EXPECT_EQ(app().general().controls.defaultDuration->titleOfSelectedItem(), "Other time: 2h 30m");
}

TEST_F(AppFixture, ChoosingTheCustomHotkeyDurationOpensTheSheetUnlessBothPartsAreSet) {
    store("Custom Time Default Duration Minutes", 30);
    ASSERT_TRUE(user().chooseTag(*app().hotkeys().startDurationMenu, -2));
    EXPECT_FALSE(app().hotkeys().editStartDuration->isHidden());
    EXPECT_EQ(app().durationSheet().sheet->sheetParent(), app().prefs().prefsWindow.get());
    EXPECT_EQ(app().durationSheet().minutes->stringValue(), "0") << "the hotkey's own values";
}

TEST_F(AppFixture, ABlockedSaveChangesNothing) {
    app().preferences().savePreferences(&app());
    app().preferences().blockPreferencesSaving();
    const auto fileBefore = platform::files::readFile(defaults().path(), 1 << 20);
    ASSERT_TRUE(user().click(*app().general().controls.allowDisplaySleep));
    ASSERT_TRUE(user().chooseTag(*app().general().controls.defaultDuration, -2));
    app().preferences().savePreferences(app().general().controls.defaultDuration.get());
    EXPECT_EQ(stored("Allow Display Sleep"), Value(0));
    EXPECT_EQ(stored("Default Duration"), Value(0));
    EXPECT_EQ(platform::files::readFile(defaults().path(), 1 << 20), fileBefore);
    // No edit-button changes either.
    EXPECT_TRUE(app().general().controls.editDefaultDuration->isHidden());
    EXPECT_FALSE(app().durationSheet().sheet->isSheet());
}

// --- Dependent controls -------------------------------------------------------------------------

TEST_F(AppFixture, LowBatteryOptionsFollowTheirCheckboxAndThreshold) {
    // Off: everything below it off and dimmed.
    app().lowBattery().askFirst.set(true);
    app().preferences().reactToPrefsChange(&app());
    EXPECT_FALSE(app().lowBattery().controls.threshold->isEnabled());
    EXPECT_EQ(app().lowBattery().controls.threshold->alphaValue(), 0.5);
    EXPECT_EQ(app().lowBattery().controls.thresholdLabel->alphaValue(), 0.5);
    EXPECT_EQ(app().lowBattery().controls.askFirst->state(), ui::ControlState::Off);
    EXPECT_FALSE(app().lowBattery().controls.askFirst->isEnabled());

    // On, threshold 100, battery not ignored on the adapter: no restart.
    app().lowBattery().endOnLowBattery.set(true);
    app().lowBattery().restartOnAdapter.set(true);
    app().lowBattery().threshold.set(100);
    app().preferences().reactToPrefsChange(&app());
    EXPECT_TRUE(app().lowBattery().controls.threshold->isEnabled());
    EXPECT_EQ(app().lowBattery().controls.threshold->alphaValue(), 1.0);
    EXPECT_TRUE(app().lowBattery().controls.askFirst->isEnabled());
    EXPECT_EQ(app().lowBattery().controls.restartOnAdapter->state(), ui::ControlState::Off);
    EXPECT_FALSE(app().lowBattery().controls.restartOnAdapter->isEnabled());

    // Above 100 (end as soon as on battery power): the restart can be chosen.
    app().lowBattery().threshold.set(101);
    app().preferences().reactToPrefsChange(&app());
    EXPECT_TRUE(app().lowBattery().controls.restartOnAdapter->isEnabled());
    EXPECT_EQ(stored("Low Battery Percent"), Value(101));
}

TEST_F(AppFixture, WarningToneLockAndPaddingOptionsFollowTheirCheckboxes) {
    app().closedDisplay().playTone.set(true);
    app().closedDisplay().repeatTone.set(true);
    app().screenLock().afterInactivity.set(true);
    app().screenLock().usesMouse.set(true);
    app().status().managePadding.set(true);
    app().preferences().reactToPrefsChange(&app());
    EXPECT_TRUE(app().closedDisplay().controls.repeatInterval->isEnabled());
    EXPECT_FALSE(app().closedDisplay().controls.toneVolume->isEnabled());
    EXPECT_TRUE(app().screenLock().controls.inactivityDelay->isEnabled());
    EXPECT_TRUE(app().status().pAppr_StatusItemPadSldr->isEnabled());
    EXPECT_FALSE(app().status().pAppr_StatusItemPadSldrLbl->isHidden());

    app().closedDisplay().playTone.set(false);
    app().screenLock().afterInactivity.set(false);
    app().status().showTime.set(true);
    app().preferences().reactToPrefsChange(&app());
    // Disabled, values kept.
    EXPECT_FALSE(app().closedDisplay().controls.repeatTone->isEnabled());
    EXPECT_EQ(app().closedDisplay().controls.repeatTone->state(), ui::ControlState::On);
    EXPECT_FALSE(app().closedDisplay().controls.repeatInterval->isEnabled());
    // A disabled mouse option is unticked.
    EXPECT_FALSE(app().screenLock().controls.usesMouse->isEnabled());
    EXPECT_EQ(app().screenLock().controls.usesMouse->state(), ui::ControlState::Off);
    // Padding goes while the time is shown.
    EXPECT_FALSE(app().status().pAppr_StatusItemPad->isEnabled());
    EXPECT_EQ(app().status().pAppr_StatusItemPad->state(), ui::ControlState::Off);
    EXPECT_FALSE(app().status().pAppr_StatusItemPadSldr->isEnabled());
    EXPECT_TRUE(app().status().pAppr_StatusItemPadSldrLbl->isHidden());
    EXPECT_EQ(stored("Manage Status Item Image Padding"), Value(0));
}

}  // namespace
