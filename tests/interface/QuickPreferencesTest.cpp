/*
 * Tests the status menu's current-session checkboxes and its quick-preference checkboxes against a
 * simulated system and a scripted user. Each test builds on SessionFixture: it starts a session,
 * opens the status menu, and clicks boxes through the scripted user. It then checks preference
 * state, held power assertions, stored defaults, alerts shown and calls to the closed-display
 * switch. An alert answer must be queued with answerNextAlert before the click that raises that
 * alert. Deferred effects, such as the closed-display warning, only appear after advance() moves
 * simulated time. SessionBoxes repeats one scenario over four session kinds.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "platform/sim/SimClosedDisplaySwitch.h"
#include "platform/sim/SimLoginSession.h"
#include "platform/ui/Application.h"
#include "platform/ui/PopUpButton.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"

namespace {

namespace ui = platform::ui;
using platform::sim::ScriptedUser;
using ui::ControlState::Off;
using ui::ControlState::On;

// The largest uint64_t stands for a Trigger session with no screen-saver delay chosen. The first
// test relies on it to force the delay picker and checks that cancelling the picker leaves this
// value in place.
constexpr uint64_t kNoDelay = std::numeric_limits<uint64_t>::max();

class QuickPreferences : public SessionFixture {
protected:
    // True only while the menu the application is tracking is the status menu itself. Tests use it
    // to tell whether a click closed the menu or left it open.
    bool menuIsOpen() const { return sim().application->menuTracking().openMenu() == app().status().statusMenu; }
    // ASSERT_TRUE inside a void helper returns only from the helper. If opening fails, the test is
    // marked failed but the caller keeps running.
    void openMenu() { ASSERT_TRUE(user().openMenu(app().status().statusMenu)); }
    // A click on a checkbox of the open menu.
    void clickInMenu(const platform::Ref<ui::Button>& box) { ASSERT_TRUE(user().click(*box)); }
    // What the closed-display switch of the system was asked, in order.
    std::vector<std::string> closedDisplayCalls() const { return sim().system().closedDisplaySwitch->record().calls(); }

    // The answer to the delay picker: the item with the step chosen, then Return.
    static ScriptedUser::AlertAnswer choosingDelay(int64_t step) {
        // Return takes the alert's default button, so the picker is confirmed with whatever the
        // prepare step selected.
        ScriptedUser::AlertAnswer answer = ScriptedUser::AlertAnswer::pressingKey("\r");
        // The prepare hook receives the shown alert before the key is pressed, which lets it
        // change the picker first.
        answer.prepare = [step](ui::Alert& alert) {
            // The step is the tag of a pop-up item, not a number of seconds. Step 6 is stored as
            // ct_ScreenSaverDelay 6, and the box is later titled "1h 0m".
            std::dynamic_pointer_cast<ui::PopUpButton>(alert.accessoryView())->selectItemWithTag(step);
        };
        return answer;
    }
};

// --- Current-session checkboxes ------------------------------------------------------------------

TEST_F(QuickPreferences, ScreenSaverBoxOfATriggerWithoutDelayAsksForOne) {
    // Triggers are enabled and the delay is kNoDelay, so the first click on the screen-saver box
    // must ask for a delay.
    app().triggers().enabled.set(true);
    app().sessions().ct_ScreenSaverDelay = kNoDelay;
    startTrigger(false);
    openMenu();

    // Escape cancels the picker. The click still takes effect, as the next three checks show.
    user().answerNextAlert(ScriptedUser::AlertAnswer::pressingKey("\x1b"));
    clickInMenu(app().status().csMenu_AllowSS);
    // Even when cancelled, the first click allows the screen saver for this session and sets the
    // Trigger override flag.
    EXPECT_TRUE(app().screenSaver().sessionAllows);
    EXPECT_TRUE(app().sessions().trggr_Override_ScrnSvr);
    EXPECT_EQ(app().sessions().ct_ScreenSaverDelay, kNoDelay) << "cancelled: still none, asked again next time";

    // The second click toggles sessionAllows back off and stores the chosen step 6.
    user().answerNextAlert(choosingDelay(6));
    clickInMenu(app().status().csMenu_AllowSS);
    EXPECT_FALSE(app().screenSaver().sessionAllows);
    EXPECT_EQ(app().sessions().ct_ScreenSaverDelay, 6u);
    // Two alerts so far: the cancelled picker and the confirmed one.
    EXPECT_EQ(user().alertsShown().size(), 2u);

    clickInMenu(app().status().csMenu_AllowSS);  // a delay is chosen: no question
    EXPECT_EQ(user().alertsShown().size(), 2u);
    // Reopening the menu refreshes the box title from the stored step: 6 becomes "1h 0m".
    ASSERT_TRUE(user().closeMenu());
    openMenu();
    EXPECT_EQ(app().status().csMenu_AllowSS->title(), "Allow the screen saver after 1h 0m of inactivity");
}

// A session not started by a Trigger needs no delay. The box only flips sessionAllows and leaves
// the override flag false.
TEST_F(QuickPreferences, ScreenSaverBoxOfASingleUseSessionOnlyAllowsIt) {
    start(SessionStartIndefinite);
    openMenu();
    clickInMenu(app().status().csMenu_AllowSS);
    EXPECT_TRUE(app().screenSaver().sessionAllows);
    EXPECT_FALSE(app().sessions().trggr_Override_ScrnSvr);
    EXPECT_TRUE(user().alertsShown().empty());
}

TEST_F(QuickPreferences, ClosedDisplayBoxOverridesTheSessionAndWarnsUnlessSuppressed) {
    // Counting starts before the session, so the warnAboutClosedDisplaySleep counts below are
    // absolute.
    watchRuns();
    start(SessionStartIndefinite);
    openMenu();
    // Precondition: the box starts ticked, so the click below unticks it, and that untick is what
    // calls for a warning.
    ASSERT_EQ(app().status().csMenu_AllowClsdDispSleep->state(), On);
    clickInMenu(app().status().csMenu_AllowClsdDispSleep);
    // The menu choice is held as an optional: set means this session overrides the stored
    // preference, here with false.
    EXPECT_TRUE(app().closedDisplay().menuAllowsSleep.has_value());
    EXPECT_EQ(app().closedDisplay().menuAllowsSleep, false);
    EXPECT_TRUE(session().cdmEnabled()) << "closed-display mode on for this session";
    // The click returns with the menu still open. Within 0.01 s the menu closes, and the warning
    // runs only after a further 0.5 s.
    EXPECT_TRUE(menuIsOpen()) << "the warning is prepared after the action";
    advance(0.01);
    EXPECT_FALSE(menuIsOpen());
    EXPECT_EQ(runs("warnAboutClosedDisplaySleep"), 0u);
    advance(0.5);
    EXPECT_EQ(runs("warnAboutClosedDisplaySleep"), 1u);

    // With the warning suppressed, the same click must leave the menu open instead of closing it.
    store("Suppress Closed Display Warning", true);
    openMenu();
    // setChecked puts the box back on so the next click unticks it again.
    setChecked(app().status().csMenu_AllowClsdDispSleep, On);
    clickInMenu(app().status().csMenu_AllowClsdDispSleep);
    advance(0.01);
    EXPECT_TRUE(menuIsOpen()) << "a suppressed warning leaves the menu open";
    advance(0.5);
    // The deferred warning run is held back for as long as the menu tracks. It is counted once the
    // menu closes, even though the warning is suppressed.
    EXPECT_EQ(runs("warnAboutClosedDisplaySleep"), 1u) << "the warning waits while the menu tracks";
    ASSERT_TRUE(user().closeMenu());
    advance(0.5);
    EXPECT_EQ(runs("warnAboutClosedDisplaySleep"), 2u);

    // Allowing it again warns of nothing.
    clickInMenu(app().status().csMenu_AllowClsdDispSleep);
    // Ticking again stores true in the override and switches the session's closed-display mode
    // off.
    EXPECT_EQ(app().closedDisplay().menuAllowsSleep, true);
    EXPECT_FALSE(session().cdmEnabled());
    advance(1);
    EXPECT_EQ(runs("warnAboutClosedDisplaySleep"), 2u);
}

TEST_F(QuickPreferences, WithoutASessionTheSessionBoxesAreNeitherShownNorAct) {
    const platform::Ref<ui::Button> boxes[] = {app().status().csMenu_AllowDispSleep, app().status().csMenu_AllowSS,
                                               app().status().csMenu_AllowClsdDispSleep};
    openMenu();
    for (const auto& box : boxes) {
        // Without a session the section is hidden, and the scripted user cannot click a hidden
        // box, so click returns false.
        EXPECT_TRUE(box->isHiddenOrHasHiddenAncestor()) << box->title();
        EXPECT_FALSE(user().click(*box)) << "no one can click " << box->title();
    }
    // The menu items with these two tags are hidden as well when no session runs.
    for (const int64_t tag : {-93, -94}) {
        EXPECT_TRUE(app().status().statusMenu->itemWithTag(tag)->isHidden()) << tag;
    }
    ASSERT_TRUE(user().closeMenu());

    // Set and sent as a hotkey or a script would: twice each, nothing is left behind.
    for (const bool on : {false, true, false, true}) {
        // Calling the handlers directly skips the menu's hidden state, the way a hotkey or script
        // might. The loop ends on "on", yet no state may survive.
        setChecked(app().status().csMenu_AllowDispSleep, on);
        app().status().enableDisableDisplaySleepFromMenu(app().status().csMenu_AllowDispSleep.get());
        setChecked(app().status().csMenu_AllowClsdDispSleep, on);
        app().status().enableDisableClosedDisplaySleepFromMenu(app().status().csMenu_AllowClsdDispSleep.get());
        setChecked(app().status().csMenu_AllowSS, on);
        app().status().enableDisableScreenSaverTimerFromMenu(app().status().csMenu_AllowSS.get());
    }
    // returnCanDisplaySleep being true means no display assertion was taken by the direct calls.
    EXPECT_TRUE(session().returnCanDisplaySleep()) << "no display assertion held";
    EXPECT_FALSE(app().closedDisplay().menuAllowsSleep.has_value()) << "no closed-display choice for a later session";
    EXPECT_FALSE(app().screenSaver().sessionAllows);

    // The next session follows the preferences, and shows its section.
    start(SessionStartIndefinite);
    // The new session takes its display-sleep state from the preference, not from the earlier
    // direct calls.
    EXPECT_FALSE(session().returnCanDisplaySleep()) << "\"Allow Display Sleep\" is off";
    EXPECT_FALSE(app().closedDisplay().menuAllowsSleep.has_value());
    openMenu();
    for (const auto& box : boxes) {
        EXPECT_FALSE(box->isHiddenOrHasHiddenAncestor()) << box->title();
    }
}

enum class SessionKindCase { Indefinite, Countdown, AppBased, Trigger };

std::string kindName(SessionKindCase kind) {
    // The names are indexed by the enum's value, so their order must match the enum. at() throws
    // on an out-of-range value instead of reading past the array.
    constexpr std::array<const char*, 4> names{"Indefinite", "Countdown", "AppBased", "Trigger"};
    return names.at(static_cast<size_t>(kind));
}

// Fixture for a parameterised test whose parameter chooses how the session under test is started.
class SessionBoxes : public QuickPreferences, public ::testing::WithParamInterface<SessionKindCase> {
protected:
    void begin(SessionKindCase kind) {
        switch (kind) {
            case SessionKindCase::Indefinite: start(SessionStartIndefinite); break;
            // A 900-second countdown session.
            case SessionKindCase::Countdown: start(900); break;
            case SessionKindCase::AppBased:
                // The app-based flag and the app name are set before start so that the session
                // begins already app-based.
                session().setAppBased(true);
                session().setSessionApp("Editor");
                start(SessionStartAppBased);
                break;
            case SessionKindCase::Trigger:
                // A Trigger session is given a delay of 3, so the screen-saver box shows no picker
                // (checked further down in the test).
                app().sessions().ct_ScreenSaverDelay = 3;
                startTrigger(false);
                break;
        }
    }
};

TEST_P(SessionBoxes, ActOnTheRunningSessionOnlyAndTheNextFollowsThePreferences) {
    const bool trigger = GetParam() == SessionKindCase::Trigger;
    begin(GetParam());
    ASSERT_TRUE(active());
    openMenu();
    ASSERT_FALSE(session().returnCanDisplaySleep());
    ASSERT_EQ(app().status().csMenu_AllowDispSleep->state(), Off);
    clickInMenu(app().status().csMenu_AllowDispSleep);
    EXPECT_TRUE(session().returnCanDisplaySleep()) << "the display may sleep now";
    // The Trigger override flag is set only when the session came from a Trigger. It stays false
    // for the other three kinds.
    EXPECT_EQ(app().sessions().trggr_Override_DispSleep, trigger);
    clickInMenu(app().status().csMenu_AllowDispSleep);
    EXPECT_FALSE(session().returnCanDisplaySleep());
    clickInMenu(app().status().csMenu_AllowSS);
    EXPECT_TRUE(app().screenSaver().sessionAllows);
    EXPECT_EQ(app().sessions().trggr_Override_ScrnSvr, trigger);
    EXPECT_TRUE(user().alertsShown().empty()) << "a Trigger with a delay asks nothing";
    clickInMenu(app().status().csMenu_AllowClsdDispSleep);
    EXPECT_TRUE(app().closedDisplay().menuAllowsSleep.has_value());
    ASSERT_TRUE(user().closeMenu());
    // Simulated time moves on before the kill so that any deferred closed-display work has run
    // first.
    advance(1);
    app().sessions().killSession();

    // Everything clicked in the previous session must be gone: display sleep, screen saver,
    // closed-display choice and the override flag.
    start(SessionStartIndefinite);
    EXPECT_FALSE(session().returnCanDisplaySleep()) << "\"Allow Display Sleep\" is off";
    EXPECT_FALSE(app().screenSaver().sessionAllows) << "\"Allow Screen Saver\" is off";
    EXPECT_FALSE(app().closedDisplay().menuAllowsSleep.has_value());
    EXPECT_FALSE(app().sessions().trggr_Override_DispSleep);
}

// The lambda turns each parameter into the test-name suffix, for example
// Kinds/SessionBoxes.X/Trigger.
INSTANTIATE_TEST_SUITE_P(Kinds, SessionBoxes,
                         ::testing::Values(SessionKindCase::Indefinite, SessionKindCase::Countdown,
                                           SessionKindCase::AppBased, SessionKindCase::Trigger),
                         [](const auto& info) { return kindName(info.param); });

// --- Quick preferences ---------------------------------------------------------------------------

TEST_F(QuickPreferences, OpeningTheMenuMirrorsThePreferencesAndTitlesThem) {
    // The preferences are set before the menu opens, so opening the menu is what copies them into
    // the boxes.
    app().general().allowDisplaySleep.set(true);
    app().status().showTime.set(true);
    app().rizorAvude().enabled.set(true);
    app().cursorMover().moves.set(true);
    openMenu();
    EXPECT_EQ(app().status().qp_AllwDsplySlp->state(), On);
    EXPECT_EQ(app().status().qp_ShwSssnTmRmng->state(), On);
    EXPECT_EQ(app().rizorAvude().quickPreferenceBox->state(), On);
    EXPECT_EQ(app().cursorMover().controls.quickToggle->state(), On);
    // Triggers were never enabled, so their box mirrors Off.
    EXPECT_EQ(app().status().qp_EnblTrggs->state(), Off);
    // The screen-saver title is built from the slider's current value by the same helper the menu
    // uses.
    EXPECT_EQ(app().status().qp_AllwScrnSvr->title(),
              app().status().calculateScreenSaverDelayStringForButton(app().screenSaver().delaySlider->doubleValue()));
    ASSERT_TRUE(user().closeMenu());

    // Delays beyond the pop-up's own choices, to reach every unit.
    for (const int64_t seconds : {45, 3600}) {
        auto item = ui::MenuItem::make(std::to_string(seconds) + " s");
        item->setTag(seconds);
        app().cursorMover().controls.startDelay->menu()->addItem(item);
    }
    struct TitleCase {
        int64_t lockSeconds;
        int64_t cursorSeconds;
        const char* lockTitle;
        const char* cursorTitle;
    };
    for (const TitleCase& c : {TitleCase{1800, 45, "Lock the screen after 30m of inactivity",
                                         "Move the cursor after 45s of inactivity"},
                               TitleCase{3600, 120, "Lock the screen after 1h of inactivity",
                                         "Move the cursor after 2m of inactivity"},
                               TitleCase{7200, 3600, "Lock the screen after 2h of inactivity",
                                         "Move the cursor after 1h of inactivity"}}) {
        app().screenLock().inactivityDelay.set(c.lockSeconds);
        // Checks that the pop-up followed the preference before titles are read from it.
        ASSERT_EQ(app().screenLock().controls.inactivityDelay->selectedTag(), c.lockSeconds) << c.lockSeconds;
        app().cursorMover().startDelay.set(c.cursorSeconds);
        ASSERT_EQ(app().cursorMover().controls.startDelay->selectedTag(), c.cursorSeconds) << c.cursorSeconds;
        // The menu is not opened here, so the titles are refreshed explicitly. For example, 1800 s
        // becomes "30m", 120 s becomes "2m" and 45 s becomes "45s".
        app().status().synchronizeQuickPreferences();
        EXPECT_EQ(app().screenLock().controls.quickPreference->title(), c.lockTitle);
        EXPECT_EQ(app().cursorMover().controls.quickToggle->title(), c.cursorTitle);
    }

    // A threshold of 100 is still titled as a percentage.
    app().lowBattery().threshold.set(100);
    app().status().synchronizeQuickPreferences();
    EXPECT_EQ(app().lowBattery().controls.quickToggle->title(), "End the session at 100% battery");
    // Any threshold above 100 turns the title into the power-adapter wording.
    app().lowBattery().threshold.set(101);
    app().status().synchronizeQuickPreferences();
    EXPECT_EQ(app().lowBattery().controls.quickToggle->title(), "End the session when the power adapter is disconnected");
}

TEST_F(QuickPreferences, ClicksChangeThePreferencesAndTheRunningSession) {
    start(SessionStartIndefinite);
    // An indefinite session starts by holding both a system assertion and a display assertion.
    ASSERT_EQ(held(), (std::vector<std::string>{kSingleSystem, kSingleDisplay}));
    openMenu();
    clickInMenu(app().status().qp_AllwDsplySlp);
    EXPECT_EQ(app().general().controls.allowDisplaySleep->state(), On);
    // Allowing display sleep drops the display assertion at once. The value is stored as the
    // integer 1.
    EXPECT_EQ(held(), (std::vector<std::string>{kSingleSystem})) << "the running session follows";
    EXPECT_EQ(stored("Allow Display Sleep"), platform::Value(int64_t{1}));

    watchRuns();
    clickInMenu(app().status().qp_AllwSysSlpClsdDsply);
    EXPECT_EQ(runs("enableDisableLidSleep"), 1u);
    // The closed-display quick preference turns the switch on for the running session and logs
    // that mode being enabled.
    EXPECT_EQ(closedDisplayCalls().back(), "set on") << "this session now keeps awake with the display closed";
    EXPECT_TRUE(logged("CDM is not enabled but it should be. Enabling CDM..."));
    clickInMenu(app().status().qp_AllwScrnSvr);
    EXPECT_EQ(app().screenSaver().allowBox->state(), On);
    EXPECT_EQ(runs("enableDisableScreenSaverTimer"), 1u);

    clickInMenu(app().status().qp_ShwSssnTmRmng);
    EXPECT_EQ(app().status().pAppr_ShowTimeBar->state(), On);
    // Showing the remaining time titles an indefinite session with "∞".
    EXPECT_EQ(title(), "∞");
    clickInMenu(app().status().qp_EnblTrggs);
    EXPECT_EQ(app().triggers().enableBox->state(), On);
    // A baseline is taken because updateMouseMoveUI may already have run. The click must add
    // exactly one run.
    const auto cursorUpdates = runs("updateMouseMoveUI");
    clickInMenu(app().cursorMover().controls.quickToggle);
    EXPECT_EQ(app().cursorMover().controls.moves->state(), On);
    EXPECT_EQ(runs("updateMouseMoveUI"), cursorUpdates + 1);
    clickInMenu(app().screenLock().controls.quickPreference);
    EXPECT_EQ(app().screenLock().controls.afterInactivity->state(), On);
    EXPECT_EQ(runs("enableDisableScreenLock"), 1u);
    clickInMenu(app().lowBattery().controls.quickToggle);
    EXPECT_EQ(app().lowBattery().controls.endOnLowBattery->state(), On);
    EXPECT_EQ(stored("End Session On Low Battery"), platform::Value(int64_t{1}));
}

// The lock offer shows only where a tick can work: a desktop that locks, or
// one whose settings can grant the lock.
TEST_F(QuickPreferences, TheLockOfferIsHiddenWhereTheDesktopCannotLock) {
    struct Case {
        bool canLock;
        std::optional<std::string> settingsPage;
        bool offered;
    };
    auto& session = *sim().system().loginSession;
    const auto& box = app().screenLock().controls.quickPreference;
    // The last case repeats the first, to check that a hidden offer shows again once the desktop
    // can lock.
    for (const Case& c : {Case{true, std::nullopt, true}, Case{false, "settings://privacy/lock", true},
                          Case{false, std::nullopt, false}, Case{true, std::nullopt, true}}) {
        // SCOPED_TRACE labels any failure with the case's inputs.
        SCOPED_TRACE(::testing::Message() << c.canLock << " " << c.settingsPage.value_or("no page"));
        session.setCanLock(c.canLock);
        session.setLockPermissionSettingsPage(c.settingsPage);
        openMenu();
        EXPECT_EQ(box->isHiddenOrHasHiddenAncestor(), !c.offered);
        // click returns whether the scripted user could reach the box, which matches whether it is
        // offered.
        EXPECT_EQ(user().click(*box), c.offered);
        if (c.offered) clickInMenu(box);  // back as it was
        ASSERT_TRUE(user().closeMenu());
    }
    // A hidden offer leaves the stored choice alone when another quick preference is clicked.
    app().screenLock().afterInactivity.set(true);
    session.setCanLock(false);
    openMenu();
    // Clicking another quick preference resyncs the preferences, but a hidden lock box must not
    // write its state back.
    clickInMenu(app().status().qp_ShwSssnTmRmng);
    EXPECT_TRUE(app().screenLock().afterInactivity.get());
}

TEST_F(QuickPreferences, InATriggerSessionTheyWarnInsteadUntilSuppressed) {
    // A Trigger session holding its assertions: quick preferences change the stored preference but
    // not this session.
    startHeldTrigger();
    openMenu();
    // Index 0 presses the alert's first button.
    user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
    clickInMenu(app().status().qp_AllwDsplySlp);
    EXPECT_EQ(app().general().controls.allowDisplaySleep->state(), On) << "the preference changes";
    // The Trigger's own system and display assertions stay as they were.
    EXPECT_EQ(held(), (std::vector<std::string>{kTriggerSystem, kTriggerDisplay})) << "the session does not";
    EXPECT_FALSE(menuIsOpen());
    auto alerts = user().alertsShown();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->messageText(), "This session was started by a Trigger");
    EXPECT_TRUE(alerts[0]->showsSuppressionButton());
    EXPECT_EQ(alerts[0]->suppressionButton()->title(), "Do not show this type of message again");
    // The first answer left the suppression unset, stored as false.
    EXPECT_EQ(stored("Suppress Trigger Session Prefs Change Warning"), platform::Value(false));

    // The closed-display box warns once and leaves the trigger's closed-display mode as it is.
    const auto switchCalls = closedDisplayCalls();
    openMenu();
    user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
    clickInMenu(app().status().qp_AllwSysSlpClsdDsply);
    EXPECT_EQ(app().closedDisplay().controls.allowSleep->state(), Off) << "the preference changes";
    EXPECT_EQ(user().alertsShown().size(), 2u);
    EXPECT_EQ(closedDisplayCalls(), switchCalls);

    openMenu();
    // After this answer the suppression default is stored true, as the check below shows. It acts
    // on this and later warnings.
    user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0, 0.0, true));
    clickInMenu(app().status().qp_AllwScrnSvr);
    alerts = user().alertsShown();
    ASSERT_EQ(alerts.size(), 3u);
    // The warning's informative text names the preference that was clicked.
    EXPECT_NE(alerts[2]->informativeText().find("screen saver"), std::string::npos);
    EXPECT_EQ(stored("Suppress Trigger Session Prefs Change Warning"), platform::Value(true));

    openMenu();
    clickInMenu(app().status().qp_AllwSysSlpClsdDsply);
    // With suppression stored, the click shows no third warning but still closes the menu.
    EXPECT_EQ(user().alertsShown().size(), 3u) << "suppressed";
    EXPECT_FALSE(menuIsOpen());
    EXPECT_EQ(closedDisplayCalls(), switchCalls);
    // No "CDM is" log line means the session's closed-display mode was neither checked nor
    // changed.
    EXPECT_FALSE(logged("CDM is")) << "the session's closed-display mode is not touched";
}

// The closed-display box unticked again while its warning is up: that warning
// answers it, and none follows once it is answered.
TEST_F(QuickPreferences, ClosedDisplayBoxUntickedAgainWhileItsWarningIsUpWarnsOnce) {
    // The warning is made to show, so an alert is up when the prepare hook runs.
    store("Suppress Closed Display Warning", false);
    start(SessionStartIndefinite);
    auto& box = app().status().csMenu_AllowClsdDispSleep;
    auto answer = ScriptedUser::AlertAnswer::pressing(0);
    // While the warning is up, the hook reopens the menu, ticks and unticks the box, and lets time
    // pass. That queues a second warning request during the first one.
    answer.prepare = [&](ui::Alert&) {
        openMenu();
        clickInMenu(box);  // ticked, the menu stays open
        clickInMenu(box);  // unticked again
        advance(1);
    };
    user().answerNextAlert(answer);
    openMenu();
    clickInMenu(box);
    advance(1);
    // Only one closed-display warning is shown for both unticks.
    EXPECT_EQ(alertsTitled("cdm_warning_title"), 1u);
    advance(2);
    EXPECT_EQ(alertsTitled("cdm_warning_title"), 1u) << "nothing warns after the answer";
    // The queued answer was used up, and no modal session is left running.
    EXPECT_EQ(user().pendingAnswers(), 0u);
    EXPECT_FALSE(sim().application->isModal());
    // The override keeps the value of the last click, false, not the value from when the warning
    // opened.
    EXPECT_EQ(app().closedDisplay().menuAllowsSleep, false) << "the box stays as last clicked";
}

// The panel's menu opens while the warning is up: another quick preference
// clicked there is answered by the warning on screen, not by a second one over it.
TEST_F(QuickPreferences, InATriggerSessionAClickWhileTheirWarningIsUpShowsNoSecond) {
    startHeldTrigger();
    // The current screen-saver preference is recorded so the click made during the warning can be
    // shown to change it.
    const bool screenSaverAllowed = app().screenSaver().allowed.get();
    openMenu();
    auto answer = ScriptedUser::AlertAnswer::pressing(0);
    // While the Trigger warning is up, the hook clicks a second quick preference from a reopened
    // menu.
    answer.prepare = [this](ui::Alert&) {
        openMenu();
        clickInMenu(app().status().qp_AllwScrnSvr);
    };
    user().answerNextAlert(answer);
    clickInMenu(app().status().qp_AllwDsplySlp);
    // The second click is answered by the warning already up, so only one alert is counted.
    EXPECT_EQ(user().alertsShown().size(), 1u);
    EXPECT_FALSE(sim().application->isModal());
    EXPECT_NE(app().screenSaver().allowed.get(), screenSaverAllowed) << "the second click still sets its preference";
}

}  // namespace
