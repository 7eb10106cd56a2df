/*
 * Tests how the app's system-notice observers react to simulated sleep, wake, power-off, screen
 * lock, screen saver, appearance, fast-user-switching, network and screen-layout notices. Each
 * test drives the simulator's workspace, distributed and local notification centers, its run-loop
 * clock through advance, and scripted clicks. It then checks session state, held assertion names,
 * log lines, notifications and whether the trigger timer runs. Two parameterized suites cover when
 * sleep ends a session and the two preference checkboxes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "core/PreferenceKeys.h"
#include "drawing/StatusIconKit.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/idle/CursorMover.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/scripting/ScriptOperations.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sim/SimWifiNetwork.h"
#include "platform/system/NetworkReachability.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Workspace.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/DebugTrace.h"
#include "app/SessionControl.h"
#include "app/SystemNotices.h"
#include "app/triggers/TriggerControl.h"
#include "interface/WelcomeWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"

namespace {

// Fixture whose helpers post lock and unlock notices, check for a display hold, tick the menu's
// display-sleep item, and switch on triggers or report whether they run.
class SystemObservers : public SessionFixture {
protected:
    // Every test starts with the observers registered through the notices part, after the base
    // fixture has built the app.
    void SetUp() override {
        SessionFixture::SetUp();
        app().notices().setUpObservers();
    }

    platform::ui::Workspace& workspace() const { return *sim().workspace; }
    void lock() const { sim().distributedCenter->post("com.apple.screenIsLocked"); }
    void unlock() const { sim().distributedCenter->post("com.apple.screenIsUnlocked"); }
    // A display counts as held if either kSingleDisplay or kTriggerDisplay is among the held
    // names, so the same check works after start and after startTrigger.
    bool displayHeld() const {
        const auto names = held();
        return std::find(names.begin(), names.end(), kSingleDisplay) != names.end() ||
               std::find(names.begin(), names.end(), kTriggerDisplay) != names.end();
    }
    // The user ticks the running session's display-sleep item.
    void allowDisplaySleepFromMenu() {
        // The item is set to checked first, and that same item is then passed to the menu handler,
        // as a real click would leave it.
        setChecked(app().status().csMenu_AllowDispSleep, true);
        app().status().enableDisableDisplaySleepFromMenu(app().status().csMenu_AllowDispSleep.get());
    }
    void enableTriggers() { app().triggers().enabled.set(true); }
    // Both a missing timer and an invalidated one mean triggers are not running.
    bool triggersRunning() const {
        return app().triggerControl().triggerTimer && app().triggerControl().triggerTimer->isValid();
    }
};

// SetUp already registered once and this registers again, yet one resign-active notice must log
// the kill exactly once, so the second registration must not add a second reaction.
TEST_F(SystemObservers, RegisteringAgainAddsNoSecondReaction) {
    app().notices().setUpObservers();
    app().general().endOnUserSwitch.set(true);
    workspace().postSessionDidResignActive();
    EXPECT_EQ(logCount("Killed session for fast user switching"), 1u);
}

// --- Sleep, wake and power-off ----------------------------------------------------------

struct SleepCase {
    // One row of the sleep table: the end-on-forced-sleep option, whether the session is a trigger
    // session, and whether a will-sleep notice should end it.
    const char* name;
    bool endOnSleep;
    bool trigger;
    bool endsSession;
};

// Parameterized over SleepCase; the name lambda in the instantiation names each case after its
// name field.
class SleepEndsSessions : public SystemObservers, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(SleepEndsSessions, OnlyNonTriggerSessionsWithTheOptionOn) {
    const SleepCase& c = GetParam();
    app().general().endOnForcedSleep.set(c.endOnSleep);
    // A trigger session comes from startTrigger(false); otherwise a 600-second timed session is
    // started.
    if (c.trigger) {
        startTrigger(false);
    } else {
        start(600);
    }
    ASSERT_TRUE(active());
    workspace().postWillSleep();
    EXPECT_EQ(active(), !c.endsSession);
}

// A timed session with the option on ends, a trigger session with the option on survives, and with
// the option off a timed session is kept.
INSTANTIATE_TEST_SUITE_P(Cases, SleepEndsSessions,
                         ::testing::Values(SleepCase{"TimedSessionEnds", true, false, true},
                                           SleepCase{"TriggerSessionNeverEnds", true, true, false},
                                           SleepCase{"OptionOffKeepsTheSession", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two switches a person ticks in the preferences window: each is stored,
// and what it switches follows at once.
class SwitchTicked;
struct SwitchCase {
    // The pane is a preferences toolbar item, the key is the defaults entry that must read 1 after
    // the click, and box picks the checkbox out of ControllerParts.
    const char* name;
    const char* pane;
    const char* key;
    platform::Ref<platform::ui::Button> (*box)(ControllerParts&);
    // The forward declaration of SwitchTicked lets this check take the running test, so it can
    // call fixture helpers.
    bool (*followed)(SwitchTicked&);
    // Makes gtest print the row's name instead of raw bytes when a case fails.
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

// The using-declarations make protected fixture helpers public, because the followed lambdas in
// the instantiation sit outside the class and call them through a SwitchTicked reference.
class SwitchTicked : public SystemObservers, public ::testing::WithParamInterface<SwitchCase> {
public:
    using SystemObservers::triggersRunning;
    using SessionFixture::active;
    using SessionFixture::start;
    using SystemObservers::workspace;
};

TEST_P(SwitchTicked, IsStoredAndFollowed) {
    const SwitchCase& c = GetParam();
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, c.pane));
    ASSERT_TRUE(user().click(*c.box(app())));
    EXPECT_EQ(stored(c.key), platform::Value(1));
    EXPECT_TRUE(c.followed(*this));
}

// Ticking Enable Triggers must start the trigger timer; ticking End Sessions On Forced Sleep must
// make a fresh 600-second session end on will-sleep.
INSTANTIATE_TEST_SUITE_P(Boxes, SwitchTicked,
                         ::testing::Values(SwitchCase{"Triggers", "2Triggers", "Enable Triggers",
                                                      [](ControllerParts& a) { return a.triggers().enableBox; },
                                                      [](SwitchTicked& t) { return t.triggersRunning(); }},
                                           SwitchCase{
                                               "EndOnForcedSleep", "0General", "End Sessions On Forced Sleep",
                                               [](ControllerParts& a) { return a.general().controls.endOnForcedSleep; },
                                               [](SwitchTicked& test) {
                                                   test.start(600);
                                                   test.workspace().postWillSleep();
                                                   return !test.active();
                                               }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemObservers, WakeStartsADefaultSessionWithTheWakeReasonAndNotifies) {
    // The default duration is stored as the index of the pop-up item tagged 900, so a wake-started
    // session has 900 seconds remaining.
    app().general().defaultDuration.set(app().general().controls.defaultDuration->indexOfItemWithTag(900));
    app().general().startOnWake.set(true);
    // These settings feed the single notification, whose expected text reports the display,
    // screen-saver and closed-display states.
    store(PrefKey::EnableSessionAutoStartNotifications, true);
    app().general().allowDisplaySleep.set(false);
    app().screenSaver().allowed.set(true);
    app().closedDisplay().allowSleep.set(true);

    workspace().postDidWake();
    ASSERT_TRUE(active());
    EXPECT_EQ(session().timeRemaining(), 900);
    EXPECT_EQ(session().activationReason(), std::optional<std::string>("Woke from sleep"));
    ASSERT_EQ(notificationCount(), 1u);
    EXPECT_EQ(lastNotification(),
              "Korvane is keeping your computer awake | Woke from sleep | Display sleep: prevented | Screen saver: "
              "allowed | Awake with the display closed: prevented");

    // A second wake during the session changes nothing.
    advance(10);
    // Ten seconds later a second wake leaves the remaining time at 890 (900 - 10) and adds no
    // notification, so wake starts nothing while a session is active.
    workspace().postDidWake();
    EXPECT_EQ(app().scripting().sessionTimeRemaining(), 890);
    EXPECT_EQ(notificationCount(), 1u);
}

TEST_F(SystemObservers, WakeWithTheOptionOffStartsNothing) {
    app().general().startOnWake.set(false);
    workspace().postDidWake();
    EXPECT_FALSE(active());
}

TEST_F(SystemObservers, PowerOffEndsTheSessionAndTerminates) {
    start(600);
    // Power-off must end the session, release every held assertion and terminate the simulated
    // application.
    workspace().postWillPowerOff();
    EXPECT_FALSE(active());
    EXPECT_TRUE(held().empty());
    EXPECT_TRUE(sim().application->isTerminated());
}

// --- Screen lock and the screen saver ----------------------------------------------------------

TEST_F(SystemObservers, LockReleasesTheDisplayAssertionAndUnlockRestoresIt) {
    // The lock option is on and general display sleep is off, so a 600-second session holds the
    // display and lock has something to release.
    app().screenLock().allowsDisplaySleep.set(true);
    app().general().allowDisplaySleep.set(false);
    start(600);
    ASSERT_TRUE(displayHeld());

    // Lock drops the display hold but keeps the session, ticks the menu's display-sleep item and
    // logs; unlock holds the display again and unticks the item.
    lock();
    EXPECT_FALSE(displayHeld());
    EXPECT_TRUE(active());
    EXPECT_EQ(app().status().csMenu_AllowDispSleep->state(), platform::ui::ControlState::On);
    EXPECT_TRUE(logged("Display cannot sleep, enabling display sleep..."));

    unlock();
    EXPECT_TRUE(displayHeld());
    EXPECT_EQ(app().status().csMenu_AllowDispSleep->state(), platform::ui::ControlState::Off);
}

TEST_F(SystemObservers, LockInATriggerSessionMarksTheOverride) {
    app().screenLock().allowsDisplaySleep.set(true);
    startTrigger(false);
    ASSERT_TRUE(displayHeld());
    lock();
    EXPECT_FALSE(displayHeld());
    // In a trigger session, lock also sets the sessions' trggr_Override_DispSleep flag.
    EXPECT_TRUE(app().sessions().trggr_Override_DispSleep);
    unlock();
    EXPECT_TRUE(displayHeld());
}

TEST_F(SystemObservers, LockWhenTheDisplayMaySleepAlreadyChangesNothing) {
    app().screenLock().allowsDisplaySleep.set(true);
    app().general().allowDisplaySleep.set(true);
    start(600);
    // Display sleep is already allowed, so lock has nothing to release; the held names stay the
    // same through lock and unlock, and displaySleepAllowedAtLock records it.
    const auto before = held();
    lock();
    EXPECT_EQ(held(), before);
    EXPECT_TRUE(app().screenLock().displaySleepAllowedAtLock());
    unlock();
    EXPECT_EQ(held(), before);
}

TEST_F(SystemObservers, LockWithoutTheOptionOrASessionOnlyWritesConsoleRows) {
    // The console toggle puts the trace into debug mode; the console rows are read back at the
    // end.
    ASSERT_TRUE(user().click(*app().debugConsole().toggle));
    ASSERT_TRUE(app().trace().debug());
    app().screenLock().allowsDisplaySleep.set(false);
    app().general().allowDisplaySleep.set(false);
    start(600);
    // With the lock option off, the display stays held after lock.
    lock();
    EXPECT_TRUE(displayHeld());

    // With no session and the option on, lock and unlock hold nothing and never log the
    // display-sleep check.
    app().sessions().killSession();
    app().screenLock().allowsDisplaySleep.set(true);
    lock();
    unlock();
    EXPECT_TRUE(held().empty());
    EXPECT_FALSE(logged("Screen locked... checking if display can sleep..."));

    std::vector<std::string> rows;
    for (const platform::Value& row : app().debugConsole().rows->content()) {
        rows.push_back(row["Message"].stringOr(""));
    }
    // Both locks and the one unlock still add console rows: two locked and one unlocked.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Screen locked (screenLocked)"), 2);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Screen unlocked (screenUnlocked)"), 1);
}

// Only what this session's lock released is given back.
TEST_F(SystemObservers, UnlockWithoutALockInThisSessionRecreatesNothing) {
    app().screenLock().allowsDisplaySleep.set(true);
    app().general().allowDisplaySleep.set(false);

    // Never locked: the user's own choice of display sleep stands.
    start(600);
    // The user allows display sleep before any lock, so unlock must not re-hold what lock never
    // released.
    allowDisplaySleepFromMenu();
    ASSERT_FALSE(displayHeld());
    unlock();
    EXPECT_FALSE(displayHeld());

    // Locked in the previous session, unlocked in the next one.
    app().sessions().killSession();
    start(600);
    lock();
    ASSERT_FALSE(displayHeld());
    app().sessions().killSession();
    start(600);
    allowDisplaySleepFromMenu();
    unlock();
    EXPECT_FALSE(displayHeld());
}

TEST_F(SystemObservers, ScreenSaverFlagFollowsStartAndStop) {
    EXPECT_FALSE(app().screenSaver().running);
    // The running flag follows the screen saver's didstart and didstop distributed notices.
    sim().distributedCenter->post("com.apple.screensaver.didstart");
    EXPECT_TRUE(app().screenSaver().running);
    sim().distributedCenter->post("com.apple.screensaver.didstop");
    EXPECT_FALSE(app().screenSaver().running);
}

TEST_F(SystemObservers, AppearanceChangeRedrawsTheVisibleWelcomePicturesASecondLater) {
    using platform::ui::Appearance;
    const auto& picture = *app().welcome().menuBarPicture;
    // With the welcome window hidden, an appearance change still leaves no image two seconds
    // later.
    app().welcome().window->orderOut();
    sim().application->setSystemAppearance(Appearance::Dark);
    advance(2);
    EXPECT_EQ(picture.image(), nullptr);

    app().welcome().window->orderFront();
    // Once shown, the picture changes about one second after a switch: 0.9 s after going dark it
    // still shows the light image, and 1.1 s after it shows the dark one.
    sim().application->setSystemAppearance(Appearance::Light);
    advance(1.1);
    EXPECT_EQ(picture.image(), StatusIconKit::imageOfKorvMenuLight());
    sim().application->setSystemAppearance(Appearance::Dark);
    advance(0.9);
    EXPECT_EQ(picture.image(), StatusIconKit::imageOfKorvMenuLight());
    advance(0.2);
    EXPECT_EQ(picture.image(), StatusIconKit::imageOfKorvMenuDark());
}

// --- Fast user switching ------------------------------------------------------------------------

TEST_F(SystemObservers, SwitchingAwayEndsTheSessionAndBackRestartsTriggersAfterThirtySeconds) {
    app().general().endOnUserSwitch.set(true);
    enableTriggers();
    ASSERT_TRUE(triggersRunning());
    start(600);

    // Resigning active ends the session and stops triggers. Becoming active restarts triggers only
    // after 30 seconds: not after 29, yes after 30.
    workspace().postSessionDidResignActive();
    EXPECT_FALSE(active());
    EXPECT_FALSE(triggersRunning());
    EXPECT_TRUE(logged("Killed session for fast user switching"));

    workspace().postSessionDidBecomeActive();
    advance(29);
    EXPECT_FALSE(triggersRunning());
    advance(1);
    EXPECT_TRUE(triggersRunning());
}

TEST_F(SystemObservers, SwitchingAwayWithTheOptionOffKeepsSessionAndTriggers) {
    app().general().endOnUserSwitch.set(false);
    enableTriggers();
    start(600);
    // With the option off, switching away leaves both the session and the trigger timer running.
    workspace().postSessionDidResignActive();
    EXPECT_TRUE(active());
    EXPECT_TRUE(triggersRunning());
}

TEST_F(SystemObservers, SwitchingBackWithTriggersOffRestartsNothing) {
    app().triggers().enabled.set(false);
    // With triggers off, becoming active restarts nothing even after 31 seconds.
    workspace().postSessionDidBecomeActive();
    advance(31);
    EXPECT_FALSE(triggersRunning());
}

// --- Network --------------------------------------------------------------------------------------

TEST_F(SystemObservers, NetworkChangeRefreshesTheInputsAndJudgesTriggersOnlyWhileTheyRun) {
    // The simulated Wi-Fi reports "Office"; trigger checks are counted with runs() before and
    // after each notice.
    sim().system().wifiNetwork->setNetworkName("Office");
    watchRuns();
    const auto before = runs("checkForTriggerActivation");
    // A reachability notice refreshes the SSID even while triggers are off, but runs no trigger
    // check.
    sim().localCenter->post(std::string(platform::system::kReachabilityChangedNotification));
    EXPECT_EQ(app().notices().triggerCurrentSSID, std::optional<std::string>("Office"));
    EXPECT_EQ(runs("checkForTriggerActivation"), before);

    enableTriggers();
    const auto afterStart = runs("checkForTriggerActivation");
    // With triggers on and no network name, the SSID is cleared and exactly one trigger check
    // runs.
    sim().system().wifiNetwork->setNetworkName(std::nullopt);
    sim().localCenter->post(std::string(platform::system::kReachabilityChangedNotification));
    EXPECT_FALSE(app().notices().triggerCurrentSSID);
    EXPECT_EQ(runs("checkForTriggerActivation"), afterStart + 1);
}

// --- Screens --------------------------------------------------------------------------------------

TEST_F(SystemObservers, ScreenChangeUpdatesDisplayCountAndCursorBounds) {
    using platform::ui::Screen;
    // Main screen 1920x1080 with a visible area of 1920x1056, side screen 1280x1024. There are two
    // displays, and the expected cursor bounds are the main screen's width and height less 25 each
    // (1895 and 1055).
    sim().screens->setScreens({Screen{{0, 0, 1920, 1080}, {0, 0, 1920, 1056}, 1, "Main"},
                               Screen{{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, 2, "Side"}});
    EXPECT_EQ(app().notices().triggerCurrentDisplayCount, 2);
    EXPECT_EQ(app().cursorMover().maxX, 1895u);
    EXPECT_EQ(app().cursorMover().maxY, 1055u);

    // A screen smaller than the inset, then no screen at all: never a wrapped bound.
    sim().screens->setScreens({Screen{{0, 0, 20, 10}, {0, 0, 20, 10}, 1, "Tiny"}});
    EXPECT_EQ(app().cursorMover().maxX, 0u);
    EXPECT_EQ(app().cursorMover().maxY, 0u);
    sim().screens->setScreens({});
    EXPECT_EQ(app().notices().triggerCurrentDisplayCount, 0);
    EXPECT_EQ(app().cursorMover().maxX, 0u);
    EXPECT_EQ(app().cursorMover().maxY, 0u);
}

TEST_F(SystemObservers, ScreenChangeEvaluatesTheTriggersOnlyWhileTheyRun) {
    watchRuns();
    const auto idle = runs("checkForTriggerActivation");
    // Before triggers run, a screen change adds no trigger check; once they run, each change adds
    // exactly one.
    sim().screens->setScreens({platform::ui::Screens::defaultScreen()});
    EXPECT_EQ(runs("checkForTriggerActivation"), idle);
    enableTriggers();
    const auto afterStart = runs("checkForTriggerActivation");
    sim().screens->setScreens({platform::ui::Screens::defaultScreen()});
    EXPECT_EQ(runs("checkForTriggerActivation"), afterStart + 1);
}

}  // namespace
