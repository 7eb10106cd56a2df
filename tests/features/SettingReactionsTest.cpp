// The session features react to their preferences, not to their boxes: a
// change written by a script (to the store), set by the program or clicked by
// the person in the window reaches the same reaction, once, and the boxes
// show it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "features/idle/IdleWatch.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "platform/foundation/Strings.h"
#include "platform/sim/SimInputActivity.h"
#include "platform/sim/SimLoginSession.h"
#include "platform/sim/SimPointer.h"
#include "platform/sim/SimScreenSaver.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Window.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/ui/Button.h"

namespace {

namespace ui = platform::ui;
using ui::ControlState::Off;
using ui::ControlState::On;

// Fixture for the tests that a preference change leads to its feature's reaction exactly once and
// that the controls show it, whichever of the three ways the change arrives.
class SettingReactions : public SessionFixture {
protected:
    void SetUp() override {
        // Runs the base setup before touching any of the app's views.
        SessionFixture::SetUp();
        // The Sessions pane shows one of its two groups at a time; both are clicked here.
        app().prefs().pSess_AllSssnStckVw->setHidden(false);
        app().prefs().pSess_NonTriggerSssnStckVw->setHidden(false);
    }
    // A yes/no preference and the box that shows it: its own, or one its feature binds.
    struct BoxedSetting {
        // Dereferences the setting's own box, so that box must exist when this is built; the
        // struct keeps references only, so the setting and the box must outlive it.
        BoxedSetting(CheckboxSetting& own) : setting(own), box(*own.box()) {}
        // For a plain setting whose box a feature binds separately, such as the screen saver's
        // allowed preference and its allow box.
        BoxedSetting(platform::Setting<bool>& bound, ui::Button& shownIn) : setting(bound), box(shownIn) {}
        platform::Setting<bool>& setting;
        ui::Button& box;
    };
    // The three ways a yes/no preference changes: a script's write to the
    // store, the program's own set, a person's click on the box (which flips it).
    struct Way {
        const char* name;
        // Takes the target and the wanted value; the three lambdas reach that value by different
        // routes.
        std::function<void(const BoxedSetting&, bool)> write;
    };
    // Each test loops over these three writers, in this order. The script writer stores 1 or 0
    // straight under the setting's key and bypasses the setting object, so the setting must notice
    // the change in the store.
    std::vector<Way> ways() {
        return {
            {"a script writes the store",
             [this](const BoxedSetting& it, bool on) { defaults().setInteger(it.setting.key(), on ? 1 : 0); }},
            {"the program sets it",
             [](const BoxedSetting& it, bool on) { it.setting.set(on); }},
            {"the person clicks the box",
             [this](const BoxedSetting& it, bool on) {
                 // A click only flips the preference, so it can reach the wanted value only if the
                 // preference holds the opposite. The ASSERT ends just this lambda and marks the
                 // test failed. The tests therefore leave each preference at the opposite value
                 // before the click way comes round.
                 ASSERT_NE(it.setting.get(), on);
                 ASSERT_TRUE(user().click(it.box));
             }},
        };
    }
    // Used to prove that exactly one sheet, or none, is on the preferences window.
    std::size_t sheetsOfThePreferencesWindow() const { return app().prefs().prefsWindow->sheets().size(); }
};

TEST_F(SettingReactions, DisplaySleepReachesTheRunningSessionOnce) {
    CheckboxSetting& allow = app().general().allowDisplaySleep;
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        start(SessionStartIndefinite);
        // A fresh indefinite session holds both the system assertion and the display assertion.
        ASSERT_EQ(held(), (std::vector<std::string>{kSingleSystem, kSingleDisplay}));
        // The log count is taken before the write, so the reaction has to log exactly one more
        // line; a second run of the reaction would make it two.
        const auto released = logCount("Display should be allowed to sleep, but currently an assertion is keeping it awake.");
        way.write(allow, true);
        EXPECT_EQ(held(), (std::vector<std::string>{kSingleSystem}));
        EXPECT_EQ(allow.box()->state(), On);
        EXPECT_EQ(app().status().csMenu_AllowDispSleep->state(), On) << "the session's own box follows";
        EXPECT_EQ(logCount("Display should be allowed to sleep, but currently an assertion is keeping it awake."),
                  released + 1);
        // Writing false takes the display assertion again and leaves the preference false, which
        // the click way of the next round needs.
        way.write(allow, false);
        EXPECT_EQ(held(), (std::vector<std::string>{kSingleSystem, kSingleDisplay}));
        // Each way gets its own session, so one round's state does not carry into the next.
        app().sessions().killSession();
    }

    // The quick preference, likewise once.
    start(SessionStartIndefinite);
    const auto released = logCount("Display should be allowed to sleep, but currently an assertion is keeping it awake.");
    // The status menu must be open before its quick-preference item can be clicked.
    ASSERT_TRUE(user().openMenu(app().status().statusMenu));
    ASSERT_TRUE(user().click(*app().status().qp_AllwDsplySlp));
    EXPECT_EQ(held(), (std::vector<std::string>{kSingleSystem}));
    EXPECT_EQ(logCount("Display should be allowed to sleep, but currently an assertion is keeping it awake."),
              released + 1);
}

// The quick preferences only set the preference: in a Trigger session each
// click is answered by one warning, whether the new preference differs from
// what the session does (its reaction warns) or agrees with it (the menu warns).
TEST_F(SettingReactions, AQuickPreferenceInATriggerSessionWarnsOnceEitherWay) {
    startHeldTrigger();  // it keeps the display awake and lets the lid sleep
    // Baseline for the warning alerts, so the session start's own alerts, if any, are not counted.
    const std::size_t warningsBefore = alertsTitled("sess_is_trigger_title");
    std::size_t clicks = 0;
    // Each quick box is clicked twice. One click moves the preference away from what the session
    // does and the other brings it back, which covers both paths that warn.
    for (const auto& box : {app().status().qp_AllwDsplySlp, app().status().qp_AllwDsplySlp,
                            app().status().qp_AllwSysSlpClsdDsply, app().status().qp_AllwSysSlpClsdDsply,
                            app().status().qp_AllwScrnSvr, app().status().qp_AllwScrnSvr}) {
        SCOPED_TRACE(clicks);
        ASSERT_TRUE(user().openMenu(app().status().statusMenu));
        // Pressing the first button answers the warning, so the click returns and the next one can
        // run.
        user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0));
        ASSERT_TRUE(user().click(*box));
        EXPECT_EQ(alertsTitled("sess_is_trigger_title"), warningsBefore + ++clicks);
    }
    // The trigger session keeps both of its assertions, and no reaction logs a change to display
    // sleep or to the mode.
    EXPECT_EQ(held(), (std::vector<std::string>{kTriggerSystem, kTriggerDisplay})) << "the session is left alone";
    EXPECT_FALSE(logged("Display should"));
    EXPECT_FALSE(logged("CDM is"));
    EXPECT_FALSE(app().screenSaver().sessionAllows) << "the trigger's screen saver choice stays";
}

TEST_F(SettingReactions, ClosedDisplaySleepReachesTheRunningSessionOnce) {
    CheckboxSetting& allow = app().closedDisplay().allowSleep;
    // Stored as true so that turning the mode on raises no closed-display warning alert during the
    // writes.
    store("Suppress Closed Display Warning", true);
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        start(SessionStartIndefinite);
        // The indefinite session starts with the mode off, so the preference must be allowing
        // sleep before each round; the previous round's final write of true restores that for the
        // click way.
        ASSERT_FALSE(session().cdmEnabled());
        const auto enabling = logCount("CDM is not enabled but it should be. Enabling CDM...");
        way.write(allow, false);
        EXPECT_TRUE(session().cdmEnabled());
        EXPECT_EQ(allow.box()->state(), Off);
        // Exactly one "Enabling" line is logged per change, whichever way it came.
        EXPECT_EQ(logCount("CDM is not enabled but it should be. Enabling CDM..."), enabling + 1);
        way.write(allow, true);
        EXPECT_FALSE(session().cdmEnabled());
        app().sessions().killSession();
    }
}

TEST_F(SettingReactions, TheScreenSaverPreferenceReachesTheRunningSessionOnce) {
    ScreenSaver& saver = app().screenSaver();
    // The allowed preference has no box of its own; the screen saver binds allowBox to it.
    const BoxedSetting allowed{saver.allowed, *saver.allowBox};
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        start(SessionStartIndefinite);
        ASSERT_FALSE(app().idleWatch().sampling()) << "nothing needs the idle time yet";
        // Starts counting method runs from here, so the checks below see only this one write.
        watchRuns();
        way.write(allowed, true);
        EXPECT_EQ(runs("enableDisableScreenSaverTimer"), 1u);
        EXPECT_EQ(runs("reactToPrefsChange"), 1u);
        EXPECT_TRUE(saver.sessionAllows);
        EXPECT_EQ(app().status().csMenu_AllowSS->state(), On) << "the session's own box follows";
        // Allowing the screen saver makes the session sample idle time, and the delay slider is
        // enabled with it.
        EXPECT_TRUE(app().idleWatch().sampling()) << "the session now samples the idle time for it";
        EXPECT_EQ(saver.allowBox->state(), On);
        EXPECT_TRUE(saver.delaySlider->isEnabled());
        way.write(allowed, false);
        EXPECT_FALSE(saver.sessionAllows);
        EXPECT_FALSE(app().idleWatch().sampling());
        EXPECT_FALSE(saver.delaySlider->isEnabled());
        app().sessions().killSession();
    }
}

// The delay from a script, the program or each step of a person's drag: the
// label shows it at once and the running session starts the screen saver
// after it.
TEST_F(SettingReactions, TheScreenSaverDelayIsFollowedAtEveryStep) {
    ScreenSaver& saver = app().screenSaver();
    const auto& strings = *sim().strings;
    // Builds the label expected for a delay from the localized hour and minute abbreviations; for
    // example, 0 hours and 15 minutes gives the 0, hours, 15, minutes and inactivity strings
    // joined by spaces.
    const auto shown = [&](int hours, int minutes) {
        return std::to_string(hours) + strings.localized("duration_abbrv_hours_h") + " " + std::to_string(minutes) +
               strings.localized("duration_abbrv_minutes_m") + " " + strings.localized("gen_use_of_inactivity");
    };
    // The person leaves: from then on idle.
    const auto leave = [this] {
        sim().system().inputActivity->setIdleNanoseconds(0);
        sim().system().inputActivity->setSecondsSinceLastInputEvent(0);
    };
    // Idle time now grows with the virtual clock, so advance() makes the person appear away.
    sim().system().inputActivity->followClock(sim().virtualClock());
    // Counts the "start" entries the simulated screen saver has recorded.
    const auto saverStarts = [this] { return sim().system().screenSaver->record().count("start"); };
    const struct {
        const char* name;
        std::function<void(std::int64_t)> write;
    } ways[] = {
        {"a script writes the store", [&](std::int64_t step) { defaults().setInteger(saver.delayStep.key(), step); }},
        {"the program sets it", [&](std::int64_t step) { saver.delayStep.set(step); }},
        {"the person drags the slider",
         [&](std::int64_t step) { ASSERT_TRUE(user().slide(*saver.delaySlider, static_cast<double>(step))); }},
    };
    // The saver is allowed and the person is idle before the session starts, so the session's
    // timer is running.
    saver.allowed.set(true);
    leave();
    start(SessionStartIndefinite);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Each step maps to a delay: 22 gives 5 hours, 4 gives 30 minutes and 3 gives 15 minutes.
        // The last step, 3, leaves the 15-minute delay that the timing check below relies on.
        for (const auto& [step, label] : {std::pair{22, shown(5, 0)}, std::pair{4, shown(0, 30)}, std::pair{3, shown(0, 15)}}) {
            way.write(step);
            EXPECT_EQ(saver.delayLabel->stringValue(), label) << step;
        }
        const auto started = saverStarts();
        leave();
        // The clock is advanced 899 seconds, one short of 15 minutes, so there is no start yet;
        // the next 1.5 seconds cross the mark and exactly one start follows.
        advance(15 * 60 - 1);
        EXPECT_EQ(saverStarts(), started) << "not before the quarter of an hour";
        advance(1.5);
        EXPECT_EQ(saverStarts(), started + 1) << "at the quarter of an hour";
        way.write(5);  // away from the next case's first step
    }
}

// A desktop's launch ticks the closed-display box whatever was stored: that is
// no choice to react to.
TEST_F(SettingReactions, ADesktopsLaunchTicksTheClosedDisplayBoxWithoutAReaction) {
    // The platform is made and marked as a desktop before launch, because the launch decides the
    // box from the kind of machine.
    makePlatform();
    setLaptop(false);
    // The welcome window is switched off so that no extra window or alert is shown at launch.
    store("Show Welcome Window", 0);
    // These stored values would invite a closed-display reaction or a lock request if the launch's
    // ticking were treated as a change.
    store("Allow Closed-Display Sleep", 0);
    store("Lock Screen For CDM", 1);
    launch();
    // The box is ticked and disabled, with no log, no alert and no sheet resulting from it.
    EXPECT_EQ(app().closedDisplay().controls.allowSleep->state(), On);
    EXPECT_FALSE(app().closedDisplay().controls.allowSleep->isEnabled());
    EXPECT_FALSE(logged("CDM is"));
    EXPECT_TRUE(user().alertsShown().empty());
    EXPECT_EQ(sheetsOfThePreferencesWindow(), 0u);
}

TEST_F(SettingReactions, TheLockOptionsFollowTheLockAfterInactivity) {
    ScreenLock& lock = app().screenLock();
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        // Switching on the inactivity lock enables its delay and mouse controls.
        way.write(lock.afterInactivity, true);
        EXPECT_TRUE(lock.controls.inactivityDelay->isEnabled());
        EXPECT_TRUE(lock.controls.usesMouse->isEnabled());
        // The mouse option is set on so that its unticking when the lock goes off can be seen.
        lock.usesMouse.set(true);
        way.write(lock.afterInactivity, false);
        EXPECT_FALSE(lock.controls.inactivityDelay->isEnabled());
        EXPECT_FALSE(lock.controls.usesMouse->isEnabled());
        EXPECT_EQ(lock.controls.usesMouse->state(), Off) << "a disabled mouse box is unticked";
    }
}

// Either lock preference switched on where the desktop cannot lock yet:
// both go off and one sheet offers the settings, however the change came.
TEST_F(SettingReactions, ALockWithoutPermissionSwitchesBothOffWithOneSheet) {
    auto& login = *sim().system().loginSession;
    // The simulated session cannot lock and has a settings page to offer, so switching on a lock
    // needs the permission sheet.
    login.setCanLock(false);
    login.setLockPermissionSettingsPage("settings://privacy/lock");
    // The sheet attaches to the preferences window, so the window must be shown first.
    app().windows().showPreferencesWindow();
    ClosedDisplay& lid = app().closedDisplay();
    ScreenLock& lock = app().screenLock();
    for (const Way& way : ways()) {
        // Both lock preferences are tried with each way. The click way works because every earlier
        // round leaves both preferences off.
        for (CheckboxSetting* setting : {&lock.afterInactivity, &lid.lockOnClose}) {
            SCOPED_TRACE(::testing::Message() << way.name << ", " << setting->key());
            watchRuns();
            way.write(*setting, true);
            // One run of the lock routine per change, even though it switches the other preference
            // off as well.
            EXPECT_EQ(runs("enableDisableScreenLock"), 1u);
            EXPECT_FALSE(lock.afterInactivity.get());
            EXPECT_FALSE(lid.lockOnClose.get());
            EXPECT_EQ(setting->box()->state(), Off);
            EXPECT_EQ(sheetsOfThePreferencesWindow(), 1u);
            EXPECT_EQ(user().alertsShown().back()->messageText(), sim().strings->localized("lck_scrn_request_title"));
            // The sheet is ended so that the next round starts with none and the count of one is
            // meaningful.
            app().windows().endAnySheet(&app());
            ASSERT_EQ(sheetsOfThePreferencesWindow(), 0u);
        }
    }
}

// Asked for again while its sheet is still up (the menu's box ticked once
// more, or the other lock preference): the sheet on screen answers for both.
TEST_F(SettingReactions, ALockAskedForAgainWhileItsSheetIsUpStacksNoSecondSheet) {
    auto& login = *sim().system().loginSession;
    login.setCanLock(false);
    login.setLockPermissionSettingsPage("settings://privacy/lock");
    app().windows().showPreferencesWindow();
    ScreenLock& lock = app().screenLock();
    CheckboxSetting& lid = app().closedDisplay().lockOnClose;
    // The same preference asked for twice, then the two different preferences in each order.
    const std::pair<CheckboxSetting*, CheckboxSetting*> askedTwice[] = {{&lock.afterInactivity, &lock.afterInactivity},
                                                                        {&lock.afterInactivity, &lid},
                                                                        {&lid, &lock.afterInactivity}};
    for (const auto& [first, again] : askedTwice) {
        SCOPED_TRACE(::testing::Message() << first->key() << ", then " << again->key());
        // Set directly, so the second request arrives while the first one's sheet is still up.
        first->set(true);
        again->set(true);
        // The second request is answered by the sheet already on screen.
        EXPECT_EQ(sheetsOfThePreferencesWindow(), 1u);
        app().windows().endAnySheet(&app());
        ASSERT_EQ(sheetsOfThePreferencesWindow(), 0u);
    }
}

TEST_F(SettingReactions, TheLowBatteryOptionsAndMonitorFollowTheRule) {
    LowBattery& battery = app().lowBattery();
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        way.write(battery.endOnLowBattery, true);
        // Turning the rule on starts the monitor and enables the dependent options.
        EXPECT_TRUE(battery.watching()) << "the battery is checked every 30 seconds";
        EXPECT_TRUE(battery.controls.threshold->isEnabled());
        EXPECT_TRUE(battery.controls.askFirst->isEnabled());
        EXPECT_TRUE(battery.controls.ignoreOnAdapter->isEnabled());
        // Restarting on the adapter is enabled only while the battery is being ignored on the
        // adapter.
        EXPECT_FALSE(battery.controls.restartOnAdapter->isEnabled()) << "the battery counts on the adapter";

        way.write(battery.ignoreOnAdapter, true);
        EXPECT_TRUE(battery.controls.restartOnAdapter->isEnabled());
        // Set on so that ignoring the battery off visibly unticks it as well as disabling it.
        battery.restartOnAdapter.set(true);
        way.write(battery.ignoreOnAdapter, false);
        EXPECT_FALSE(battery.controls.restartOnAdapter->isEnabled());
        EXPECT_EQ(battery.controls.restartOnAdapter->state(), Off);

        // Set on so that turning the rule off visibly unticks it.
        battery.askFirst.set(true);
        way.write(battery.endOnLowBattery, false);
        EXPECT_FALSE(battery.watching());
        EXPECT_FALSE(battery.controls.threshold->isEnabled());
        EXPECT_FALSE(battery.controls.askFirst->isEnabled());
        EXPECT_EQ(battery.controls.askFirst->state(), Off);
    }
}

TEST_F(SettingReactions, TheCursorMoverOptionsFollowItsSettings) {
    CursorMover& mover = app().cursorMover();
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        way.write(mover.moves, true);
        EXPECT_TRUE(mover.controls.stopWhenAway->isEnabled());
        EXPECT_TRUE(mover.controls.startDelay->isEnabled());
        // The stop delay stays disabled until stopping when away is switched on too.
        EXPECT_FALSE(mover.controls.stopDelay->isEnabled()) << "not stopping yet";
        way.write(mover.stopWhenAway, true);
        EXPECT_TRUE(mover.controls.stopDelay->isEnabled());

        // A start delay from a script: the stop delay moves above it.
        defaults().setInteger(mover.startDelay.key(), 1800);
        EXPECT_GT(mover.stopDelay.get(), 1800);
        // The small start delay is restored for the next way's round.
        defaults().setInteger(mover.startDelay.key(), 60);

        way.write(mover.moves, false);
        EXPECT_FALSE(mover.controls.stopWhenAway->isEnabled());
        // Turning the mover off disables stopping when away and unticks it.
        EXPECT_EQ(mover.controls.stopWhenAway->state(), Off);
        EXPECT_FALSE(mover.controls.stopDelay->isEnabled());
    }
}

TEST_F(SettingReactions, TheCursorMoverWithoutPermissionGoesOffAndAsksOnce) {
    // The simulated pointer refuses moves, so turning the mover on is refused and a permission
    // sheet is shown.
    sim().system().pointer->setCanMove(false);
    app().windows().showPreferencesWindow();
    CursorMover& mover = app().cursorMover();
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        watchRuns();
        way.write(mover.moves, true);
        // One UI update per attempt; the preference returns to off, which the next way's click
        // also needs.
        EXPECT_EQ(runs("updateMouseMoveUI"), 1u);
        EXPECT_FALSE(mover.moves.get());
        EXPECT_EQ(mover.controls.moves->state(), Off);
        EXPECT_EQ(sheetsOfThePreferencesWindow(), 1u);
        EXPECT_EQ(user().alertsShown().back()->messageText(), sim().strings->localized("move_cursor_request_title"));
        app().windows().endAnySheet(&app());
    }
}

// Where nothing grants the permission (a Wayland session without a writable
// input device), the refusal offers no settings to open, and further attempts
// while it is shown stack no copies of it.
TEST_F(SettingReactions, TheCursorMoverWithNowhereToGrantItSaysSoOnce) {
    sim().system().pointer->setCanMove(false);
    app().windows().showPreferencesWindow();
    CursorMover& mover = app().cursorMover();
    const struct {
        // nullopt means no settings page exists, so the sheet offers only OK; with a page it
        // offers to open the settings or to cancel.
        std::optional<std::string> page;
        std::vector<std::string> buttons;
        const char* body;
    } cases[] = {
        {std::nullopt, {"alert_ok_button_title"}, "move_cursor_unavailable_body"},
        {"settings://privacy", {"alert_open_sys_prefs", "gen_use_cancel"}, "move_cursor_request_body"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        sim().system().pointer->setPermissionSettingsPage(c.page);
        // All three ways write in a row. The first raises the sheet and the later ones find it
        // already up, so one sheet remains. The click way works because each refusal sets the
        // preference back to off.
        for (const Way& way : ways()) way.write(mover.moves, true);
        EXPECT_FALSE(mover.moves.get());
        ASSERT_EQ(sheetsOfThePreferencesWindow(), 1u);
        const auto alert = user().alertsShown().back();
        EXPECT_EQ(alert->informativeText(), sim().strings->localized(c.body));
        std::vector<std::string> buttons;
        for (const auto& button : alert->buttons()) buttons.push_back(button->title());
        std::vector<std::string> expected;
        for (const auto& key : c.buttons) expected.push_back(sim().strings->localized(key));
        EXPECT_EQ(buttons, expected);
        // Presses the last button, OK or Cancel depending on the case, which must end the sheet.
        ASSERT_TRUE(alert->pressButton(c.buttons.size() - 1));
        EXPECT_EQ(sheetsOfThePreferencesWindow(), 0u) << "its last button ends it";
    }
}

// The drives' switch and its list in the menu are boxes of their settings:
// whoever switches, the wake timer and the pane's controls follow once.
TEST_F(SettingReactions, RizorAvudeFollowsItsSwitch) {
    RizorAvude& drives = app().rizorAvude();
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        watchRuns();
        way.write(drives.enabled, true);
        // Enabling the drives' switch validates the wake timer, ticks the box and enables the
        // interval field, with one run of the routine.
        EXPECT_TRUE(drives.timer->isValid());
        EXPECT_EQ(drives.enableBox->state(), On);
        EXPECT_TRUE(drives.intervalField->isEnabled());
        EXPECT_EQ(runs("enableDisableRizorAvude"), 1u);
        // Showing the list in the menu is a bound setting of its own, and its box follows it.
        way.write(drives.showInMenu, true);
        EXPECT_EQ(drives.showInMenuBox->state(), On);
        way.write(drives.showInMenu, false);
        // Turning it off invalidates the timer and disables the field, ready for the next way's
        // round.
        way.write(drives.enabled, false);
        EXPECT_FALSE(drives.timer->isValid());
        EXPECT_FALSE(drives.intervalField->isEnabled());
    }
    // The enable box carries its localized title.
    EXPECT_EQ(drives.enableBox->title(), sim().strings->localized("pref_drive_enable"));
}

}  // namespace
