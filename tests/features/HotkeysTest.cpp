// The six global hotkeys on the simulated host: the scripted user records a
// shortcut in the Hotkeys pane and presses it anywhere.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "features/general/GeneralPreferences.h"
#include "features/hotkeys/Hotkeys.h"
#include "platform/foundation/Strings.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SimDesktopKeptShortcuts.h"
#include "platform/sim/SimShortcutSource.h"
#include "platform/ui/Alert.h"
#include "platform/ui/HotkeyBinder.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/TextField.h"
#include "tests/app/SessionFixture.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "app/SessionControl.h"

namespace {

namespace ui = platform::ui;

// Each test records shortcuts through the Hotkeys pane and presses them through the scripted user,
// which reports how many hotkeys answered each press.
class Hotkeys : public SessionFixture {
protected:
    // Records a distinct shortcut on the recorder and answers it.
    ui::Shortcut record(const platform::Ref<ui::ShortcutRecorder>& recorder, std::string_view key) {
        // Every key is recorded with Command and Option, so tests that record different letters
        // never clash.
        const ui::Shortcut shortcut = ui::Shortcut::forKey(key, ui::ModifierFlag::Command | ui::ModifierFlag::Option);
        EXPECT_TRUE(user().recordShortcut(*recorder, shortcut));
        return shortcut;
    }
    size_t press(const ui::Shortcut& shortcut) { return user().pressHotkey(shortcut); }

    std::string localized(std::string_view key) const { return sim().strings->localized(key); }
    // The informative text of the latest notification, "" without one.
    std::string lastNotice() const {
        const auto& delivered = sim().userNotifications->history();
        // Reads the newest delivered notification.
        return delivered.empty() ? "" : delivered.back().informativeText;
    }
};

TEST_F(Hotkeys, EachRecorderStoresItsShortcutUnderItsKeyAndEveryKeyIsBound) {
    // The shortcut stored under ShowMenuHotkey converts back to the one recorded.
    const auto shortcut = record(app().hotkeys().showMenuRecorder, "m");
    EXPECT_EQ(ui::Shortcut::fromValue(stored("ShowMenuHotkey")), shortcut);
    // All six keys are bound in this order, whether or not a shortcut is recorded for them.
    EXPECT_EQ(sim().hotkeys->boundKeys(),
              (std::vector<std::string>{"StartStopHotkey", "StartHotkey", "StopHotkey", "ShowMenuHotkey",
                                        "AllowDisplaySleepHotKey", "AllowScreenSaverHotKey"}));
}

TEST_F(Hotkeys, StartOrEndStartsEndsAndRestartsAsTheSessionActionSays) {
    const auto toggle = record(app().hotkeys().startEndRecorder, "t");
    // Start-or-end takes the general default duration, 900 seconds here.
    ASSERT_TRUE(user().chooseTag(*app().general().controls.defaultDuration, 900));
    EXPECT_EQ(press(toggle), 1u);
    ASSERT_TRUE(active());
    EXPECT_EQ(session().timeRemaining(), 900);

    // Index 0: the running session ends and a new one starts at once.
    advance(10);
    // After ten seconds the press restarts the session, so the full 900 seconds return.
    press(toggle);
    EXPECT_TRUE(active());
    EXPECT_EQ(session().timeRemaining(), 900);

    // Any other index only ends it.
    ASSERT_TRUE(user().choose(*app().hotkeys().ifSessionActiveMenu, 1));
    press(toggle);
    EXPECT_FALSE(active());
}

// Each press of start replaces the session with a fresh hotkey duration, so 3600 is back after
// five seconds.
TEST_F(Hotkeys, StartReplacesTheRunningSessionWithTheHotkeyDuration) {
    const auto start = record(app().hotkeys().startRecorder, "s");
    ASSERT_TRUE(user().chooseTag(*app().hotkeys().startDurationMenu, 3600));
    press(start);
    ASSERT_TRUE(active());
    EXPECT_EQ(session().timeRemaining(), 3600);
    advance(5);
    press(start);
    EXPECT_TRUE(active());
    EXPECT_EQ(session().timeRemaining(), 3600);
}

TEST_F(Hotkeys, TheCustomHotkeyDurationOfNothingCountsOneSecond) {
    store("Custom Time HotKey Hours", "0");
    store("Custom Time HotKey Minutes", "0");
    // Tag -2 selects the custom duration, which is read from the two stored strings.
    app().hotkeys().startDuration.set(app().hotkeys().startDurationMenu->indexOfItemWithTag(-2));
    press(record(app().hotkeys().startRecorder, "s"));
    EXPECT_TRUE(logged("Duration cannot be 0, +1 second added"));
    ASSERT_TRUE(active());
    EXPECT_EQ(session().timeRemaining(), 1);
    // The one-second session is over by 1.3 seconds.
    advance(1.3);
    EXPECT_FALSE(active());

    store("Custom Time HotKey Hours", "1");
    store("Custom Time HotKey Minutes", "30");
    press(record(app().hotkeys().startRecorder, "s"));
    // One hour thirty gives 3600 plus 1800, that is 5400 seconds.
    EXPECT_EQ(session().timeRemaining(), 5400);
}

TEST_F(Hotkeys, EndBeepsWithoutASessionAndEndsOne) {
    const auto end = record(app().hotkeys().endRecorder, "e");
    // The beep count is taken first so that only this press's beep is counted.
    const auto beeps = sim().application->beepCount();
    press(end);
    EXPECT_EQ(sim().application->beepCount(), beeps + 1);
    start(600);
    press(end);
    EXPECT_FALSE(active());
}

TEST_F(Hotkeys, DuringATriggerSessionStartOrEndAndEndAskWhileStartReplacesIt) {
    const auto toggle = record(app().hotkeys().startEndRecorder, "t");
    const auto end = record(app().hotkeys().endRecorder, "e");
    const auto start = record(app().hotkeys().startRecorder, "s");
    startTrigger(false);
    watchRuns();
    press(toggle);
    press(end);
    EXPECT_TRUE(active());
    EXPECT_EQ(runs("askToDisableTriggers"), 0u);
    advance(0.2);
    // Both presses within the 0.2 seconds lead to a single run of the question.
    EXPECT_EQ(runs("askToDisableTriggers"), 1u);  // one question for both presses
    EXPECT_TRUE(session().isTrigger());

    // Start is not held back by the Trigger session; it replaces it with a plain one.
    press(start);
    EXPECT_TRUE(active());
    EXPECT_FALSE(session().isTrigger());
}

// A hotkey pressed again while the question it asked is up asks nothing new:
// one question shows, and once it is cancelled none comes after it.
TEST_F(Hotkeys, PressedAgainWhileItsQuestionIsUpAHotkeyAsksNothingNew) {
    using Answer = platform::sim::ScriptedUser::AlertAnswer;
    using Feature = ::Hotkeys;
    struct Case {
        const char* name;
        // The recorder is held as a pointer to member so that each case can name its own.
        platform::Ref<ui::ShortcutRecorder> Feature::*recorder;
        const char* key;
        const char* question;
    };
    const Case cases[] = {
        {"start or end", &Feature::startEndRecorder, "t", "alert_disable_trig_title"},
        {"end", &Feature::endRecorder, "e", "alert_disable_trig_title"},
        {"screen saver", &Feature::screenSaverRecorder, "x", "alert_trig_scn_svr_title"},
    };
    startTrigger(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app().sessions().ct_ScreenSaverDelay = std::numeric_limits<uint64_t>::max();
        const auto key = record(app().hotkeys().*c.recorder, c.key);
        const size_t before = alertsTitled(c.question);
        // The escape key cancels the question. Before that, prepare presses the same key again
        // while the question is up.
        Answer cancel = Answer::pressingKey("\x1b");
        cancel.prepare = [&](ui::Alert&) {
            press(key);
            advance(1);
        };
        user().answerNextAlert(cancel);
        press(key);
        advance(1);
        EXPECT_EQ(alertsTitled(c.question), before + 1);
        advance(1);
        // A further second passes to show that the press made during the question asks nothing
        // after the cancel.
        EXPECT_EQ(alertsTitled(c.question), before + 1) << "nothing asked after the cancel";
        EXPECT_TRUE(active());
        EXPECT_EQ(user().pendingAnswers(), 0u);
    }
}

TEST_F(Hotkeys, ShowMenuOpensTheMenuSoonAndClosesAnOpenOne) {
    const auto show = record(app().hotkeys().showMenuRecorder, "m");
    watchRuns();
    press(show);
    // Showing the menu waits briefly and has not run at the moment of the press.
    EXPECT_EQ(runs("showStatusMenu"), 0u);
    advance(0.02);
    EXPECT_EQ(runs("showStatusMenu"), 1u);

    // With the menu marked open, the press only closes it, and no further show runs.
    app().status().statusMenuOpen = true;
    press(show);
    advance(0.02);
    EXPECT_EQ(runs("showStatusMenu"), 1u);
}

TEST_F(Hotkeys, DisplaySleepTogglesTheRunningSessionAndSaysSo) {
    const auto toggle = record(app().hotkeys().displaySleepRecorder, "d");
    press(toggle);
    // Without a session the toggle does nothing but say that it failed.
    EXPECT_EQ(lastNotice(), localized("disp_sleep_toggle_fail"));

    start(600);
    ASSERT_FALSE(session().returnCanDisplaySleep());
    press(toggle);
    // Each press flips returnCanDisplaySleep and sends the matching notice.
    EXPECT_TRUE(session().returnCanDisplaySleep());
    EXPECT_EQ(lastNotice(), localized("disp_sleep_toggle_allow"));
    press(toggle);
    EXPECT_FALSE(session().returnCanDisplaySleep());
    EXPECT_EQ(lastNotice(), localized("disp_sleep_toggle_prevent"));
}

TEST_F(Hotkeys, ScreenSaverTogglesTheRunningSessionAndSaysSo) {
    const auto toggle = record(app().hotkeys().screenSaverRecorder, "x");
    press(toggle);
    EXPECT_EQ(lastNotice(), localized("scrn_svr_toggle_fail"));
    EXPECT_EQ(sim().userNotifications->history().back().title, localized("notif_session_not_active"));

    start(600);
    // The state is read before the press, and the expected notice is chosen from it: prevent if it
    // was on, allow if it was off.
    const bool before = app().status().csMenu_AllowSS->state() == ui::ControlState::On;
    press(toggle);
    EXPECT_NE(app().status().csMenu_AllowSS->state() == ui::ControlState::On, before);
    EXPECT_EQ(lastNotice(), localized(before ? "scrn_svr_toggle_prevent" : "scrn_svr_toggle_allow"));
}

TEST_F(Hotkeys, ARecordedShortcutTakesEffectWithoutBindingAgain) {
    const auto first = record(app().hotkeys().startRecorder, "s");
    const auto second = record(app().hotkeys().startRecorder, "k");
    // Recording "k" replaced "s", so "s" answers no hotkey and starts nothing.
    EXPECT_EQ(press(first), 0u);
    EXPECT_FALSE(active());
    EXPECT_EQ(press(second), 1u);
    EXPECT_TRUE(active());

    // Clearing the recorder removes the binding, so "k" answers nothing either.
    ASSERT_TRUE(app().hotkeys().startRecorder->clear());
    EXPECT_EQ(press(second), 0u);
}

TEST_F(Hotkeys, TheHotkeysPaneSaysSoWhileTheDesktopOffersNoGlobalShortcuts) {
    ASSERT_TRUE(app().prefs().prefsHotKeyView);
    platform::Ref<ui::View> note;
    // The note is found by its localized text among the pane's subviews.
    for (const auto& view : app().prefs().prefsHotKeyView->subviews()) {
        const auto* field = dynamic_cast<const ui::TextField*>(view.get());
        if (field && field->stringValue() == localized("pref_hotk_unavailable")) note = view;
    }
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isHidden());
    // The note follows offeredByDesktop each time the value changes.
    sim().hotkeys->offeredByDesktop().set(false);
    EXPECT_FALSE(note->isHidden());
    sim().hotkeys->offeredByDesktop().set(true);
    EXPECT_TRUE(note->isHidden());
}

// Keys the desktop refuses (another program holds them, no key types them,
// the desktop bound the others only) are said beside their recorder, each with
// its reason, and the note goes once the person records keys that work.
TEST_F(Hotkeys, TheHotkeysPaneSaysBesideTheKeysThatTheDesktopRefusesThem) {
    using ui::ShortcutRefusal;
    auto owned = std::make_unique<platform::sim::SimShortcutSource>(*sim().hotkeys);
    // A reference is kept before ownership moves to the hotkey binder, so the test can still make
    // the source refuse and release keys.
    auto& desktop = *owned;
    sim().hotkeys->setSource(std::move(owned));
    auto& keys = app().hotkeys();
    const auto recorders = keys.recorders();
    const auto shownNotes = [&] {
        std::vector<std::string> shown;
        // A hidden note reads as "", so a vector of empty strings means no note shows.
        for (const auto& note : keys.refusalNotes) shown.push_back(note->isHidden() ? "" : note->stringValue());
        return shown;
    };
    const struct {
        ShortcutRefusal reason;
        const char* text;
    } cases[] = {
        {ShortcutRefusal::HeldElsewhere, "pref_hotk_refused_held"},
        {ShortcutRefusal::NoKey, "pref_hotk_refused_no_key"},
        {ShortcutRefusal::NotAccepted, "pref_hotk_refused_not_accepted"},
    };
    record(keys.startEndRecorder, "t");
    for (const auto& c : cases) {
        const auto held = ui::Shortcut::forKey("l", ui::ModifierFlag::Command);
        desktop.refuse(held, c.reason);
        ASSERT_TRUE(user().recordShortcut(*keys.endRecorder, held));
        std::vector<std::string> expected(recorders.size());
        // Slot 2 is the end recorder, which is the only one given the refused keys.
        expected[2] = localized(c.text);
        EXPECT_EQ(shownNotes(), expected) << c.text;

        // Other keys that work: the note goes.
        record(keys.endRecorder, "e");
        EXPECT_EQ(shownNotes(), std::vector<std::string>(recorders.size())) << c.text;
        // The keys are released so the next case can refuse them with another reason.
        desktop.release(held);
    }

    // The refused keys recorded for two hotkeys: both say so; then the other
    // program lets them go and a new attempt (the keyboard changed) catches them.
    const auto held = ui::Shortcut::forKey("d", ui::ModifierFlag::Command | ui::ModifierFlag::Option);
    // The same refused keys are recorded for the show-menu hotkey and the screen saver hotkey,
    // whose notes sit at slots 3 and 5.
    desktop.refuse(held, ShortcutRefusal::HeldElsewhere);
    ASSERT_TRUE(user().recordShortcut(*keys.showMenuRecorder, held));
    ASSERT_TRUE(user().recordShortcut(*keys.screenSaverRecorder, held));
    EXPECT_FALSE(keys.refusalNotes[3]->isHidden());
    EXPECT_FALSE(keys.refusalNotes[5]->isHidden());
    desktop.release(held);
    // After the release, a new attempt binds both, so every note goes and one press answers two
    // hotkeys.
    desktop.catchAgain();
    EXPECT_EQ(shownNotes(), std::vector<std::string>(recorders.size()));
    EXPECT_EQ(press(held), 2u);
}

// GNOME's own shortcuts, from its settings: beside a recorded key GNOME keeps
// (its binding, or any Super key while Super alone opens its overview) the
// pane says so at once, and follows the settings' changes.
TEST_F(Hotkeys, TheHotkeysPaneSaysBesideAKeyThatGnomeKeepsForItself) {
    platform::sim::SimDesktopKeptShortcuts gnome(*sim().hotkeys);
    // Taking Command stands for Super opening the overview, so any key recorded with Super is
    // reported as kept.
    gnome.takeModifier(ui::ModifierFlag::Command);
    auto& keys = app().hotkeys();
    const std::string kept = localized("pref_hotk_refused_kept_by_gnome");
    EXPECT_NE(kept, localized("pref_hotk_refused_held"));
    const auto noteOf = [&](size_t index) {
        return keys.refusalNotes[index]->isHidden() ? std::string() : keys.refusalNotes[index]->stringValue();
    };
    const auto superK = ui::Shortcut::forKey("k", ui::ModifierFlag::Command);
    // Control and Option with t is not kept until GNOME binds it itself.
    const auto controlAltT = ui::Shortcut::forKey("t", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    ASSERT_TRUE(user().recordShortcut(*keys.startRecorder, superK));
    ASSERT_TRUE(user().recordShortcut(*keys.endRecorder, controlAltT));
    EXPECT_EQ(noteOf(1), kept) << "Super taken by the overview";
    EXPECT_EQ(noteOf(2), "");

    gnome.bind(controlAltT);
    EXPECT_EQ(noteOf(2), kept) << "a binding of GNOME's own";
    // Freeing the modifier drops the Super note at once, and the key then works.
    gnome.takeModifier(0);
    EXPECT_EQ(noteOf(1), "") << "the overview key set to another";
    EXPECT_EQ(press(superK), 1u);
    // Unbinding it on GNOME's side removes that note as well.
    gnome.unbind(controlAltT);
    EXPECT_EQ(noteOf(2), "");
}

}  // namespace
