/*
 * Checks what the controller does when a session starts and ends, and how it reacts to a few
 * observed controls. Sessions are started through SessionFixture, either by the duration path with
 * start() or by startTrigger(), which sets the trigger state on the session directly. The tests
 * then read what can be seen from outside: the names of the power assertions held, sounds counted
 * by file, status menu items by tag, log lines, and call counts gathered after watchRuns(). Time
 * moves only when advance() is called, so debounces, timers and idle sampling are stepped
 * explicitly and their counts can be predicted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaver.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/SimInputActivity.h"
#include "platform/sim/SimUsbDevices.h"
#include "platform/ui/UserNotification.h"
#include "platform/ui/Workspace.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/triggers/TriggerControl.h"
#include "interface/WelcomeWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Value.h"
#include "platform/ui/RunningApplication.h"

namespace {

// Adds nothing to SessionFixture and only gives the plain tests of this file their suite name.
class SessionReactions : public SessionFixture {};

// --- Power assertions --------------------------------------------------------------

struct AssertionCase {
    // Becomes the end of the test's name through the name generator of the instantiation below.
    const char* name;
    // Picks startTrigger() over start(), so the session takes the Trigger origin and that origin's
    // assertion names.
    bool trigger;
    // For a trigger this is the trigger's own option, and the preference is set to the opposite
    // value.
    bool allowDisplaySleep;
    // The assertion names expected in the order held() returns them; the system assertion comes
    // before the display assertion.
    std::vector<std::string> held;
};

// Runs the same start and end check once for each AssertionCase given below.
class SessionAssertions : public SessionFixture, public ::testing::WithParamInterface<AssertionCase> {};

TEST_P(SessionAssertions, StartHoldsThePairOfItsOriginAndEndReleasesIt) {
    const AssertionCase& c = GetParam();
    if (c.trigger) {
        // The owning trigger's option counts, not the preference.
        app().general().allowDisplaySleep.set(!c.allowDisplaySleep);
        startTrigger(c.allowDisplaySleep);
    } else {
        app().general().allowDisplaySleep.set(c.allowDisplaySleep);
        start(SessionStartIndefinite);
    }
    // Vectors compare in order, so this also checks that the system assertion is held before the
    // display assertion.
    EXPECT_EQ(held(), c.held);
    // The session's own answer must match the option that decided the assertions, which for a
    // trigger is not the preference.
    EXPECT_EQ(session().returnCanDisplaySleep(), c.allowDisplaySleep);

    app().sessions().killSession();
    // Ending the session releases every assertion, whichever origin held it, and also clears the
    // trigger flag checked next.
    EXPECT_TRUE(held().empty());
    EXPECT_FALSE(session().isTrigger());
}

// Each instance is named after its case, for example
// Origins/SessionAssertions.StartHoldsThePairOfItsOriginAndEndReleasesIt/TriggerDisplayMaySleep; a
// case where the display may sleep holds only the system assertion.
INSTANTIATE_TEST_SUITE_P(
    Origins, SessionAssertions,
    ::testing::Values(AssertionCase{"SingleUse", false, false, {kSingleSystem, kSingleDisplay}},
                      AssertionCase{"SingleUseDisplayMaySleep", false, true, {kSingleSystem}},
                      AssertionCase{"Trigger", true, false, {kTriggerSystem, kTriggerDisplay}},
                      AssertionCase{"TriggerDisplayMaySleep", true, true, {kTriggerSystem}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionReactions, ActiveWithoutTriggerFlagButTriggerOnlyLogs) {
    // No session was ever started here, so setting it inactive with the trigger flag up is not
    // treated as an end: it only writes a log line and plays no end sound.
    session().setTrigger(true);
    session().setActive(false);
    EXPECT_TRUE(logged("Session state was unexpected value! ftw."));
    EXPECT_EQ(sounds("end"), 0u);
}

// --- Sounds -------------------------------------------------------------------------------

TEST_F(SessionReactions, StartAndEndSoundsWithTheOneShotEndGate) {
    start(SessionStartIndefinite);
    EXPECT_EQ(sounds("start"), 1u);
    advance(0.2);  // past the sounds' debounce

    // A caller replacing the session silences exactly one end.
    app().notifications().allowEndSessionNotification = false;
    app().sessions().killSession();
    // The gate silenced this end and was then reset to true, as the next check shows, so the end
    // at the later killSession is heard.
    EXPECT_EQ(sounds("end"), 0u);
    EXPECT_TRUE(app().notifications().allowEndSessionNotification);

    start(SessionStartIndefinite);
    advance(0.2);
    app().sessions().killSession();
    EXPECT_EQ(sounds("start"), 2u);
    // There were two starts and one end that was heard.
    EXPECT_EQ(sounds("end"), 1u);
}

TEST_F(SessionReactions, NoSessionSoundsWhenSwitchedOffOrWhenRemindersBringThem) {
    app().notifications().sendReminders.set(true);
    start(SessionStartIndefinite);
    // When reminders are on, the start sound is still heard exactly once per start.
    EXPECT_EQ(sounds("start"), 1u) << "the first reminder brings the start sound, the session start none";
    advance(0.2);
    app().sessions().killSession();
    // The end sound is unaffected by reminders.
    EXPECT_EQ(sounds("end"), 1u);

    // With the switch off, this end is silent for two reasons, and the check below shows that the
    // one-shot gate is re-armed even so.
    app().notifications().sessionStateSound.set(false);
    start(SessionStartIndefinite);
    app().notifications().allowEndSessionNotification = false;
    app().sessions().killSession();
    EXPECT_EQ(sounds("end"), 1u);
    EXPECT_TRUE(app().notifications().allowEndSessionNotification) << "re-armed at every silent end";
}

// --- The rest of the start and the end ----------------------------------------------------

TEST_F(SessionReactions, StartAddsDetailsSamplesIdleTimeAndClearsNotifications) {
    platform::ui::UserNotification earlier;
    earlier.title = "Earlier";
    // A notification delivered before the start, so that the empty list checked below proves the
    // start cleared it.
    sim().userNotifications->deliver(earlier);
    // With the screen saver allowed, the session's own flag is expected to follow that setting.
    app().screenSaver().allowed.set(true);
    watchRuns();
    start(SessionStartIndefinite);

    // The start inserts its details at the top of the status menu, ending in a separator; the end
    // test checks that these same tags are gone again.
    EXPECT_EQ(app().status().statusMenu->itemAtIndex(0)->tag(), -98);
    EXPECT_TRUE(app().status().statusMenu->itemAtIndex(1)->isSeparatorItem());
    EXPECT_EQ(app().status().statusMenu->itemAtIndex(1)->tag(), -999);
    EXPECT_TRUE(sim().userNotifications->deliveredNotifications().empty());
    EXPECT_TRUE(app().screenSaver().sessionAllows);
    // The running session's section: the end-hotkey item ends it; without a recorded hotkey it shows no key.
    EXPECT_EQ(app().status().statusMenu->itemWithTag(-93)->action().name, "statusItemClicked:");
    EXPECT_EQ(app().status().statusMenu->itemWithTag(-93)->keyEquivalent(), "");
    EXPECT_EQ(runs("updateCurrentSessionScreenSaverExceptions"), 1u);

    // Counts how often the simulated input source was asked for idle time.
    const auto samples = [this] { return sim().system().inputActivity->record().count("idleNanoseconds"); };
    const auto before = samples();
    advance(3);
    EXPECT_GT(samples(), before) << "the screen saver's delay is followed";
    app().sessions().killSession();
    const auto atTheEnd = samples();
    // Ten minutes after the end the count must not change, which shows that the sampling timer
    // stopped with the session.
    advance(600);
    EXPECT_EQ(samples(), atTheEnd) << "idle sampling stops with the session";
}

TEST_F(SessionReactions, EndRemovesDetailsClearsTitleDimsIconAndRecords) {
    // Both options are turned on so that the end visibly clears a time title and dims the icon.
    app().status().showTime.set(true);
    app().status().lowerIconOpacity.set(true);
    // The item count taken before the start, so that the end must remove exactly what the start
    // added.
    const size_t itemsBefore = app().status().statusMenu->numberOfItems();
    start(10);
    EXPECT_FALSE(app().status().statusItem->button()->appearsDisabled());
    advance(3);
    app().sessions().killSession();

    EXPECT_EQ(app().status().statusMenu->numberOfItems(), itemsBefore);
    EXPECT_NE(app().status().statusMenu->itemAtIndex(0)->tag(), -999);
    EXPECT_EQ(title(), "");
    EXPECT_TRUE(app().status().statusItem->button()->appearsDisabled());
    // Ticks at 0, 1, 2 and 3 seconds give the 4 seconds logged.
    EXPECT_TRUE(logged("Session ended. Duration was 4")) << "counted from its first second";
}

TEST_F(SessionReactions, LowBatteryRuleJudgesASingleUseStartAtOnce) {
    // The rule is off, so a check that runs stops the timer.
    app().lowBattery().checkTimer = sim().runLoop->scheduleTimer(30.0, true, [](platform::Timer&) {});
    // A Trigger start does not run that check, so the timer stays.
    startTrigger(false);
    EXPECT_TRUE(app().lowBattery().watching());
    app().sessions().killSession();
    // A single-use start runs the check at once, which stops the timer.
    start(SessionStartIndefinite);
    EXPECT_FALSE(app().lowBattery().watching());
}

TEST_F(SessionReactions, OpenStatusMenuFollowsTheCountdown) {
    // A countdown of 65 s.
    start(65);
    const auto details = [this] { return app().status().currentSessionMI_Title->stringValue(); };
    advance(2);
    // Two seconds later the closed menu still shows the text from the start, because it is not
    // refreshed while closed.
    EXPECT_NE(details().find("01m 05s remaining"), std::string::npos) << details();
    ASSERT_TRUE(user().openMenu(app().status().statusMenu));
    // Opening the menu refreshes the text to 65 - 2 = 63 seconds.
    EXPECT_NE(details().find("01m 03s remaining"), std::string::npos) << details();
    advance(2);
    // While the menu is open it follows the countdown: 63 - 2 = 61.
    EXPECT_NE(details().find("01m 01s remaining"), std::string::npos) << details();
}

// --- Running applications ----------------------------------------------------------------------

TEST_F(SessionReactions, QuitApplicationBecomesTheLastToQuit) {
    watchRuns();
    platform::ui::RunningApplication::Info music;
    music.processIdentifier = 501;
    music.localizedName = "Music";
    sim().workspace->applicationLaunched(music);
    // One change reaches the handler three times.
    EXPECT_EQ(runs("appQuitOrLaunched"), 3u) << "both observations and the workspace notice hear every change";
    EXPECT_EQ(app().runningApps().lastAppToQuit, "");

    sim().workspace->applicationTerminated(501);
    // The quit adds three more calls, making 6.
    EXPECT_EQ(runs("appQuitOrLaunched"), 6u);
    EXPECT_EQ(app().runningApps().lastAppToQuit, "Music");

    // An app with no localized name, so that its quit leaves the empty value set by its own
    // launch.
    platform::ui::RunningApplication::Info nameless;
    nameless.processIdentifier = 502;
    sim().workspace->applicationLaunched(nameless);
    sim().workspace->applicationTerminated(502);
    EXPECT_EQ(app().runningApps().lastAppToQuit, "") << "a launch clears it; a nameless quit keeps it";
}

// --- Observed checkboxes --------------------------------------------------------------------------------

TEST_F(SessionReactions, WelcomeCheckboxIsStoredInvertedAtOnce) {
    setChecked(app().welcome().dontShowAgain, false);
    // Unticking stores 1 and ticking stores 0, each as soon as the state changes.
    EXPECT_EQ(stored("Show Welcome Window"), platform::Value(int64_t{1}));
    setChecked(app().welcome().dontShowAgain, true);
    EXPECT_EQ(stored("Show Welcome Window"), platform::Value(int64_t{0}));
}

TEST_F(SessionReactions, LowBatteryCheckboxDrivesItsDependentControls) {
    watchRuns();  // count what this test causes, not the launch
    app().lowBattery().endOnLowBattery.set(true);
    app().lowBattery().askFirst.set(true);
    // Asking first is only in effect while the rule is on.
    EXPECT_TRUE(app().lowBattery().stillAsking);

    // Turning the rule off unticks and disables the dependent controls, half-fades the label and
    // stops any pending question.
    app().lowBattery().endOnLowBattery.set(false);
    EXPECT_EQ(app().lowBattery().controls.askFirst->state(), platform::ui::ControlState::Off);
    EXPECT_FALSE(app().lowBattery().controls.askFirst->isEnabled());
    EXPECT_FALSE(app().lowBattery().controls.threshold->isEnabled());
    EXPECT_DOUBLE_EQ(app().lowBattery().controls.thresholdLabel->alphaValue(), 0.5);
    EXPECT_FALSE(app().lowBattery().stillAsking);

    app().lowBattery().endOnLowBattery.set(true);
    EXPECT_TRUE(app().lowBattery().controls.askFirst->isEnabled());
    EXPECT_EQ(app().lowBattery().controls.askFirst->state(), platform::ui::ControlState::Off) << "enabled, but left unticked";
    EXPECT_DOUBLE_EQ(app().lowBattery().controls.threshold->alphaValue(), 1.0);
    // Three sets of endOnLowBattery above, one call each; setting askFirst adds none.
    EXPECT_EQ(runs("enableDisableBatteryMonitor"), 3u);
}

TEST_F(SessionReactions, TimeTitleCheckboxRedrawsTheTitle) {
    start(5400);
    // The time title is off at first, so the title stays empty.
    EXPECT_EQ(title(), "");
    // A stale value, so that a change here shows the details were rewritten when the checkbox
    // changed.
    app().status().currentSessionMI_Title->setStringValue("stale");
    app().status().showTime.set(true);
    // 5400 s is 1 h 30 m, shown with a leading space.
    EXPECT_EQ(title(), " 01:30");
    EXPECT_NE(app().status().currentSessionMI_Title->stringValue(), "stale") << "the details are refreshed";
    app().status().showTime.set(false);
    EXPECT_EQ(title(), "");
}

TEST_F(SessionReactions, TriggerCheckboxSwitchesTheEngine) {
    watchRuns();
    // A criterion that must be sampled: the engine passes each second.
    app().triggers().triggers_ArrayController->setContent(
        {platform::Value::dictionary({{"Name", "Busy"}, {"Enabled", true}, {"CPU", "99"}, {"CPUOperator", 0}})});
    app().triggers().enabled.set(true);
    ASSERT_TRUE(app().triggerControl().triggerTimer && app().triggerControl().triggerTimer->isValid());
    EXPECT_EQ(runs("checkForTriggerActivation"), 1u) << "the first pass runs at once";
    advance(2);
    // Two more passes in 2 s, one per second after the immediate first pass.
    EXPECT_EQ(runs("checkForTriggerActivation"), 3u);

    // A Trigger session and USB monitoring are both running, so switching the engine off must stop
    // both of them.
    startTrigger(false);
    app().triggers().checkForUSBMonitoringRequirement(true);
    app().triggers().enabled.set(false);
    EXPECT_FALSE(app().triggerControl().triggerTimer->isValid());
    EXPECT_FALSE(active()) << "a Trigger session ends with the engine";
    EXPECT_FALSE(sim().system().usbDevices->isMonitoring()) << "USB devices are no longer watched";
}

}  // namespace
