/*
 * Exercises the session controller through SessionFixture: starting by duration or start code,
 * countdowns and their end, sessions that end at a time of day, how often a running session wakes
 * the program, the custom-duration popover, what killSession resets, display sleep switched
 * mid-session, and the debug rows a session writes. Each test stores preferences or sets feature
 * values, starts a session, moves simulated time with advance() or advanceCountingWakeUps(), and
 * then checks the session record, the status item's title, the held assertions, log rows, sounds
 * and notifications. The parameterized suites take one case struct per row and name each instance
 * after that struct's name field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "core/PreferenceKeys.h"
#include "features/idle/CursorMover.h"
#include "features/idle/IdleWatch.h"
#include "features/low_battery/LowBattery.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/scripting/ScriptOperations.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"

namespace {

// An empty subclass, so that the plain tests are grouped under SessionControl while sharing
// SessionFixture's setup.
class SessionControl : public SessionFixture {};

// --- Countdowns ---------------------------------------------------------------------

struct CountdownCase {
    const char* name;
    // The value given to start(): a duration in seconds or a start code such as
    // SessionStartCustomDefault.
    int64_t code;
    // Stored before the start; in these cases only the custom-default code reads them.
    int64_t customHours;
    int64_t customMinutes;
    // The timeRemaining expected straight after the start.
    int64_t initialRemaining;
    // The number of one-second advances that ends the session; the test checks that one fewer
    // still leaves it running.
    int ticksToEnd;
};

class Countdown : public SessionFixture, public ::testing::WithParamInterface<CountdownCase> {};

// ThreeSeconds traced: start(3) leaves 3 seconds, two advances leave it active with 1 second left
// for a script to read, and the third advance ends it.
TEST_P(Countdown, EndsAtItsLastTickAndNotBefore) {
    const CountdownCase& c = GetParam();
    store("Custom Time Default Duration Hours", c.customHours);
    store("Custom Time Default Duration Minutes", c.customMinutes);
    start(c.code);
    ASSERT_TRUE(active());
    EXPECT_EQ(session().timeRemaining(), c.initialRemaining);

    advance(c.ticksToEnd - 1);
    EXPECT_TRUE(active()) << "ended early";
    // With a single tick to the end, advance(0) has not ticked, so the remaining time is still the
    // initial one (1, or -300 for the negative case) and the script check would not apply.
    if (c.ticksToEnd > 1) {
        EXPECT_EQ(app().scripting().sessionTimeRemaining(), 1) << "what a script reads";
    }
    advance(1);
    EXPECT_FALSE(active());
    EXPECT_FALSE(app().sessions().sessionTimer->isValid());
    EXPECT_EQ(logCount("Session has ended."), 1u);
    // Five more seconds must not log a second end, which shows that ending stopped the timer
    // rather than only clearing the session.
    advance(5);
    EXPECT_EQ(logCount("Session has ended."), 1u) << "the timer kept ticking";
}

// The CustomDefault case stores 0 h 2 min, which gives 120 seconds and 120 ticks;
// NegativeCustomDefault stores -5 min, which gives -300 but still ends on the first tick.
INSTANTIATE_TEST_SUITE_P(
    StartCodes, Countdown,
    ::testing::Values(CountdownCase{"ThreeSeconds", 3, 0, 0, 3, 3}, CountdownCase{"ZeroCountsAsOne", 0, 0, 0, 1, 1},
                      CountdownCase{"CustomDefault", SessionStartCustomDefault, 0, 2, 120, 120},
                      CountdownCase{"EmptyCustomDefaultIsOneSecond", SessionStartCustomDefault, 0, 0, 1, 1},
                      // A stored negative duration counts below zero: it ends at its first tick.
                      CountdownCase{"NegativeCustomDefault", SessionStartCustomDefault, 0, -5, -300, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// With auto-end notifications stored on, exactly one notification appears, and only once the
// countdown is done; the title empties at the end.
TEST_F(SessionControl, CountdownTitleFollowsTheTicksAndAutoEndNotifies) {
    app().status().showTime.set(true);
    store(PrefKey::EnableSessionAutoEndNotifications, true);
    start(3);
    EXPECT_EQ(title(), " 00:03");
    advance(1);
    EXPECT_EQ(title(), " 00:02");
    EXPECT_EQ(notificationCount(), 0u);
    advance(2);
    EXPECT_EQ(title(), "");
    ASSERT_EQ(notificationCount(), 1u);
    EXPECT_EQ(lastNotification(),
              "Session ended | Your timed session has run out | Your computer will now sleep as usual.");
}

// The default-duration preference holds an index into the pop-up, so the index of the item tagged
// 900 is stored. A start from the status item with duration 0 then runs 900 seconds as a timed
// session, not the one second that start(0) gives.
TEST_F(SessionControl, StatusItemAsSenderTakesTheDefaultDuration) {
    app().general().defaultDuration.set(app().general().controls.defaultDuration->indexOfItemWithTag(900));
    app().sessions().startSessionWithDuration(app().status().statusItem.get(), 0);
    EXPECT_EQ(session().timeRemaining(), 900);
    EXPECT_EQ(session().kind(), SessionKindTimed);
}

TEST_F(SessionControl, TickWithoutSessionStopsItsTimerAndClearsTheTitle) {
    app().status().showTime.set(true);
    start(10);
    // The title is written by hand afterwards, so the check shows that the tick clears an existing
    // title and does not just leave it unset.
    session().setActive(false);  // ended behind the countdown's back
    app().status().statusItem->button()->setTitle(" 00:09");
    advance(1);
    EXPECT_FALSE(app().sessions().sessionTimer->isValid());
    EXPECT_EQ(title(), "");
}

// --- Sessions without a timer of their own --------------------------------------------

TEST_F(SessionControl, IndefiniteAndAppBasedSessionsShowTheirKindAndNeverEnd) {
    app().status().showTime.set(true);
    start(SessionStartIndefinite);
    EXPECT_EQ(title(), "\u221E");
    // An indefinite session may have no timer at all or an invalid one; either passes.
    EXPECT_FALSE(app().sessions().sessionTimer && app().sessions().sessionTimer->isValid());
    advance(3600);
    EXPECT_TRUE(active());

    app().sessions().killSession();
    // The app-based flag and the app's name are set on the session record before the start code is
    // used, and the title becomes the app-based session's own symbol.
    session().setAppBased(true);
    session().setSessionApp("Music");
    start(SessionStartAppBased);
    EXPECT_EQ(session().kind(), SessionKindAppBased);
    EXPECT_EQ(title(), "\U0001D5D4");
}

TEST_F(SessionControl, NoCountdownRunsOnlyTheCommonStartSteps) {
    start(SessionStartNoCountdown);
    EXPECT_TRUE(active());
    // The order is system assertion first, then display assertion.
    EXPECT_EQ(held(), (std::vector<std::string>{kSingleSystem, kSingleDisplay}));
    EXPECT_FALSE(app().sessions().sessionTimer);
    EXPECT_EQ(session().timeRemaining(), 0);
    EXPECT_EQ(logCount("Session has started"), 1u);
}

TEST_F(SessionControl, WithoutTheTimeTitleAStartLeavesTheTitleEmpty) {
    start(SessionStartIndefinite);
    EXPECT_EQ(title(), "");
    // showTime is never set here, so even a countdown that has ticked once leaves the title empty.
    start(60);
    advance(1);
    EXPECT_EQ(title(), "");
}

// -5 is below SessionStartNoCountdown: nothing is held, the refusal log names the code, and no
// start is logged.
TEST_F(SessionControl, CodeBelowNoCountdownIsRefused) {
    start(-5);
    EXPECT_FALSE(active());
    EXPECT_TRUE(held().empty());
    EXPECT_TRUE(logged("Refused to start a session: -5 is not a duration or start code"));
    EXPECT_FALSE(logged("Session has started"));
}

// --- Until a time of day ---------------------------------------------------------------

struct ClockCase {
    const char* name;
    int startHour;
    int startMinute;
    // With endTimeCalculation set to 1, added to the start time of day, and the session runs to
    // the next occurrence of that time.
    int64_t duration;
    // Seconds from the start to the end date kept in the timer's userInfo.
    double secondsToEnd;
    const char* endText;  // 24-hour clock
};

class UntilClock : public SessionFixture, public ::testing::WithParamInterface<ClockCase> {};

// A clock-based session leaves timeRemaining at 0; its end is read back from the timer's userInfo
// as a date.
TEST_P(UntilClock, EndsAtTheNextOccurrenceOfTheTimeOfDay) {
    const ClockCase& c = GetParam();
    setTime(1, c.startHour, c.startMinute);
    app().general().endTimeCalculation.set(1);
    app().status().use24HourClock.set(true);
    const platform::Date startedAt = now();

    start(c.duration);
    ASSERT_TRUE(active());
    EXPECT_TRUE(session().isClockBased());
    EXPECT_EQ(session().sessionEndTime(), c.endText);
    EXPECT_EQ(session().timeRemaining(), 0);
    const auto end = app().sessions().sessionTimer->userInfo().asDate();
    ASSERT_TRUE(end);
    EXPECT_DOUBLE_EQ(end->seconds - startedAt.seconds, c.secondsToEnd);
}

// TwentyFiveHoursIsOneHour: 12:00 plus 90000 s is 13:00, whose next occurrence is 3600 s away. An
// offset of 0 or a whole day lands on the start time itself, which is taken as tomorrow, 86400 s
// away.
INSTANTIATE_TEST_SUITE_P(StartCodes, UntilClock,
                         ::testing::Values(ClockCase{"AcrossMidnight", 23, 30, 3600, 3600, "00:30"},
                                           ClockCase{"TwentyFourHoursIsTomorrow", 12, 0, 86400, 86400, "12:00"},
                                           ClockCase{"TwentyFiveHoursIsOneHour", 12, 0, 90000, 3600, "13:00"},
                                           ClockCase{"ZeroIsTomorrow", 12, 0, 0, 86400, "12:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without use24HourClock the end time is shown as "12:30 AM". The title is set at once, the start
// logs and sounds once, and after 3600 s the end logs the passed time and the notification names
// the end time.
TEST_F(SessionControl, UntilClockSessionStartsOnceTitlesAtOnceAndEndsAtItsTime) {
    setTime(1, 23, 30);
    app().general().endTimeCalculation.set(1);
    app().status().showTime.set(true);
    store(PrefKey::EnableSessionAutoEndNotifications, true);
    start(3600);

    EXPECT_EQ(session().sessionEndTime(), "12:30 AM");  // the 12-hour clock
    EXPECT_EQ(title(), " 01:00");
    EXPECT_EQ(logCount("Session has started"), 1u);
    EXPECT_EQ(sounds("start"), 1u);

    advance(3599);
    EXPECT_TRUE(active());
    advance(1);
    EXPECT_FALSE(active());
    EXPECT_TRUE(logged("Scheduled session end time has passed, ending session"));
    ASSERT_EQ(notificationCount(), 1u);
    EXPECT_EQ(lastNotification(),
              "Session ended | Your session was set to end at 12:30 AM | Your computer will now sleep as usual.");
    EXPECT_FALSE(app().sessions().sessionTimer->isValid());
}

// --- Wake-ups: a session wakes the program only when what is shown of it changes ------

struct WakeUpCase {
    const char* name;
    int64_t code;
    bool timeShown;
    bool secondsShown;
    // Seconds counted after the start's one-off work.
    double over;
    // Wake-ups expected over that span.
    std::size_t wakeUps;
    bool itemShown;  // whether anything shows the status item (a panel)
};

class SessionWakeUps : public SessionFixture, public ::testing::WithParamInterface<WakeUpCase> {};

TEST_P(SessionWakeUps, OnlyWhenTheShownTimeChanges) {
    const WakeUpCase& c = GetParam();
    app().status().showTime.set(c.timeShown);
    app().status().showSeconds.set(c.secondsShown);
    // Whether the status bar is shown at all; with it hidden, even a title showing seconds causes
    // no wake-ups.
    sim().application->statusBar().setShown(c.itemShown);
    start(c.code);
    advance(5);  // the start's own one-off work
    EXPECT_EQ(advanceCountingWakeUps(c.over), c.wakeUps);
    EXPECT_TRUE(active());
}

// A title showing minutes over 3600 s gives 60 wake-ups, one a minute; showing seconds over 90 s
// gives 90; no title, or no panel, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionWakeUps,
    ::testing::Values(WakeUpCase{"IndefiniteWithItsTitle", SessionStartIndefinite, true, false, 3600, 0, true},
                      WakeUpCase{"IndefiniteWithoutTitle", SessionStartIndefinite, false, false, 3600, 0, true},
                      WakeUpCase{"CountdownWithoutTitle", 7200, false, false, 7000, 0, true},
                      WakeUpCase{"CountdownShowingMinutes", 7200, true, false, 3600, 60, true},
                      WakeUpCase{"CountdownShowingSeconds", 7200, true, true, 90, 90, true},
                      WakeUpCase{"CountdownShowingSecondsWithoutPanel", 7200, true, true, 3600, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An hour's countdown with minutes in the title: a tick each minute, each
// second in the last minute where the title shows them, and the end exactly
// on time.
TEST_F(SessionControl, ACountdownShowingMinutesTicksEachMinuteAndEndsOnTime) {
    // Traced: at 0.5 s the title shows 01:00; the next 0.5 s passes the first second, one wake-up,
    // 00:59. By 3540 s there have been 58 more wake-ups, one per minute change down to 00:01. The
    // last minute ticks each second: 59 wake-ups with the title unchanged, then one at exactly
    // 3600 s ends the session. Ten idle minutes afterwards bring no wake-ups.
    app().status().showTime.set(true);
    start(3600);
    advance(0.5);  // the start's own one-off work
    EXPECT_EQ(title(), " 01:00");
    EXPECT_EQ(advanceCountingWakeUps(0.5), 1u);
    EXPECT_EQ(title(), " 00:59");
    EXPECT_EQ(advanceCountingWakeUps(3539), 58u);
    EXPECT_EQ(title(), " 00:01");
    EXPECT_EQ(advanceCountingWakeUps(59.5), 59u);
    EXPECT_EQ(title(), " 00:01");
    EXPECT_TRUE(active());
    EXPECT_EQ(advanceCountingWakeUps(0.5), 1u);
    EXPECT_FALSE(active());
    advance(1);  // the end's own one-off work
    EXPECT_EQ(advanceCountingWakeUps(600), 0u);
}

// A session ticking each second moves its one timer to each next tick: a
// countdown and a session until a time of day make nothing per tick.
TEST_F(SessionControl, EachTickMovesTheSessionsOneTimer) {
    setTime(1, 12, 0);
    app().status().showTime.set(true);
    app().status().showSeconds.set(true);
    // endTimeCalculation 0 makes the 7200 a countdown; 1 makes it a time of day.
    for (const bool untilClock : {false, true}) {
        SCOPED_TRACE(untilClock ? "until a time of day" : "countdown");
        app().general().endTimeCalculation.set(untilClock ? 1 : 0);
        start(7200);
        ASSERT_EQ(session().isClockBased(), untilClock);
        advance(5);  // the start's own one-off work
        // Held, so that a timer made later cannot take its address.
        const platform::Ref<platform::Timer> timer = app().sessions().sessionTimer;
        const std::string before = title();
        // Ninety wake-ups in 90 s with the title changed, but still the same timer object, which
        // killSession then invalidates.
        EXPECT_EQ(advanceCountingWakeUps(90), 90u);
        EXPECT_NE(title(), before);
        EXPECT_EQ(app().sessions().sessionTimer.get(), timer.get()) << "a timer made per tick";
        EXPECT_TRUE(timer->isValid());
        app().sessions().killSession();
        EXPECT_FALSE(timer->isValid());
    }
}

// The status menu shows the seconds left: while it is open the countdown
// ticks each second, and what it shows is the clock's count.
TEST_F(SessionControl, AnOpenStatusMenuFollowsTheCountdownEachSecond) {
    // showTime is off, so only the open menu makes the countdown tick each second; 1000 s in, 7200
    // − 1000 = 6200 remain, and ten seconds later 6190.
    start(7200);
    advance(1000.5);
    ASSERT_TRUE(user().openMenu(app().status().statusMenu));
    EXPECT_EQ(session().timeRemaining(), 6200);
    EXPECT_EQ(advanceCountingWakeUps(10), 10u);
    EXPECT_EQ(session().timeRemaining(), 6190);
    ASSERT_TRUE(user().closeMenu());
}

// Idle sampling that starts during a session wakes the program when the
// feature that needs it can come due, not each second: the cursor mover
// switched on with a person just active waits for its start delay.
TEST_F(SessionControl, IdleSamplingStartedMidSessionWakesOnlyWhenTheMoverCanComeDue) {
    // With a 300 s start delay and the person just active, no wake-up is needed for 290 s, yet
    // sampling stays on.
    start(7200);
    advance(5.5);
    app().cursorMover().startDelay.set(300);
    ASSERT_TRUE(user().click(*app().cursorMover().controls.quickToggle));  // the cursor mover, from the status menu
    ASSERT_TRUE(app().idleWatch().sampling());
    advance(1);  // the click's own one-off work, and the first sample
    EXPECT_EQ(advanceCountingWakeUps(290), 0u);
    EXPECT_TRUE(app().idleWatch().sampling());
}

// --- The custom-duration popover -------------------------------------------------------------

// Fields that add up to no time start nothing: the running session goes on,
// the popover stays for the person to fill in, and the refusal is heard.
TEST_F(SessionControl, PopoverWithNoTimeBeepsAndLeavesTheRunningSession) {
    // Both an empty pair of fields and "0" and "0" add up to no time.
    const struct {
        const char* hours;
        const char* minutes;
    } cases[] = {{"", ""}, {"0", "0"}};
    start(SessionStartIndefinite);
    advance(0.2);  // past the start sound's debounce
    // The item tagged -2 in the status menu opens the popover.
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, -2));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hours) + " h " + c.minutes + " min");
        const size_t beeps = sim().application->beepCount();
        ASSERT_TRUE(user().type(*app().customDuration().hours, c.hours));
        ASSERT_TRUE(user().type(*app().customDuration().minutes, c.minutes));
        ASSERT_TRUE(user().click(*app().customDuration().startButton));
        EXPECT_TRUE(active());
        EXPECT_EQ(session().timeRemaining(), 0) << "still the indefinite session";
        EXPECT_EQ(sim().application->beepCount(), beeps + 1);
        EXPECT_TRUE(app().customDuration().popover->isShown());
    }
    EXPECT_EQ(sounds("end"), 0u);
}

// Fields of 1 h and 30 min start 1 × 3600 + 30 × 60 = 5400 s.
TEST_F(SessionControl, PopoverStartsHoursAndMinutesOrUntilATime) {
    app().customDuration().hours->setStringValue("1");
    app().customDuration().minutes->setStringValue("30");
    app().sessions().startOtherTimedSession(&app());
    EXPECT_EQ(session().timeRemaining(), 5400);

    advance(0.2);
    setTime(1, 10, 0);
    // Segment 1 chooses an end time of day instead of hours and minutes; at 10:00 a 09:00 end has
    // passed, so the end is 23 h away.
    app().customDuration().typeSelector->setSelectedSegment(1);
    app().customDuration().timePicker->setDateValue(platform::Date{1704067200.0 + 9 * 3600.0});  // 09:00, passed today
    app().sessions().startOtherTimedSession(&app());
    ASSERT_TRUE(active());
    EXPECT_TRUE(session().isClockBased());
    EXPECT_DOUBLE_EQ(app().sessions().sessionTimer->userInfo().asDate()->seconds - now().seconds, 23 * 3600.0);
    EXPECT_EQ(sounds("end"), 0u) << "the countdown it replaced ended silently";
}

// --- The end --------------------------------------------------------------------------------------

TEST_F(SessionControl, KillSessionResetsTheRecordAndTheSessionFields) {
    // Every field set here is reset by killSession except endedForLowBattery, which stays set.
    // With askFirst on, stillAsking ends up true. ct_ScreenSaverDelay becomes the largest uint64_t
    // value, not 0.
    start(60);
    session().setActivationReason("Hotkey");
    app().screenSaver().sessionAllows = true;
    app().sessions().ct_AllowScrnSvr = true;
    app().sessions().ct_ScreenSaverDelay = 3;
    app().sessions().trggr_Override_DispSleep = true;
    app().sessions().currentActiveTrigger = "Office";
    app().lowBattery().askFirst.set(true);
    session().setEndedForLowBattery(true);

    app().sessions().killSession();
    EXPECT_FALSE(active());
    EXPECT_EQ(session().timeRemaining(), 0);
    EXPECT_FALSE(session().activationReason());
    EXPECT_FALSE(app().screenSaver().sessionAllows);
    EXPECT_FALSE(app().sessions().ct_AllowScrnSvr);
    EXPECT_EQ(app().sessions().ct_ScreenSaverDelay, ~uint64_t{0});
    EXPECT_FALSE(app().sessions().trggr_Override_DispSleep);
    EXPECT_FALSE(app().sessions().currentActiveTrigger);
    EXPECT_TRUE(app().lowBattery().stillAsking);
    EXPECT_TRUE(session().endedForLowBattery()) << "left for the low-battery rule";
    EXPECT_TRUE(held().empty());
}

// Even with no session, the end logs, plays its sound, logs the closed-display message and checks
// the CPU timer once.
TEST_F(SessionControl, KillSessionWithoutSessionStillRunsTheWholeEnd) {
    watchRuns();
    app().sessions().killSession();
    EXPECT_TRUE(logged("Session has ended."));
    EXPECT_TRUE(logged("No active session found, reverting to normal system behavior (disabled) for closed-display mode"));
    EXPECT_EQ(sounds("end"), 1u);
    EXPECT_EQ(runs("checkIfCPUTimerShouldBeRunning"), 1u);
}

// --- Display sleep during a session --------------------------------------------------------------

TEST_F(SessionControl, DisplaySleepSwitchedDuringSingleUseSessionFollowsAtOnce) {
    start(SessionStartIndefinite);
    ASSERT_EQ(held(), (std::vector<std::string>{kSingleSystem, kSingleDisplay}));

    // During a single-use session the display assertion is released at once, and the status menu's
    // display-sleep item is ticked.
    ASSERT_TRUE(user().click(*app().general().controls.allowDisplaySleep));
    EXPECT_EQ(held(), (std::vector<std::string>{kSingleSystem}));
    EXPECT_EQ(app().status().csMenu_AllowDispSleep->state(), platform::ui::ControlState::On);
    EXPECT_TRUE(logged("Display should be allowed to sleep, but currently an assertion is keeping it awake."));

    ASSERT_TRUE(user().click(*app().general().controls.allowDisplaySleep));
    EXPECT_EQ(held(), (std::vector<std::string>{kSingleSystem, kSingleDisplay}));
    EXPECT_EQ(app().status().csMenu_AllowDispSleep->state(), platform::ui::ControlState::Off);

    // Called directly while display sleep is already not allowed, it only logs that state.
    app().sessions().enableDisableDisplaySleep(&app());
    EXPECT_TRUE(logged("Display is already NOT allowed to sleep. Not sure what happened here."));
}

TEST_F(SessionControl, DisplaySleepSwitchedDuringTriggerSessionOnlyWarns) {
    // A trigger session keeps its own system and display assertions; the click only brings up one
    // alert explaining why.
    startTrigger(false);
    ASSERT_TRUE(user().click(*app().general().controls.allowDisplaySleep));
    EXPECT_EQ(held(), (std::vector<std::string>{kTriggerSystem, kTriggerDisplay}));
    const auto alerts = user().alertsShown();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->informativeText(),
              "The running session follows its Trigger's own display sleep setting, so this change will not allow "
              "display sleep now. To change the session, check \"Allow Display Sleep\" in the status menu's current "
              "session section.");
}

TEST_F(SessionControl, DisplaySleepSwitchedWithoutSessionDoesNothing) {
    ASSERT_TRUE(user().click(*app().general().controls.allowDisplaySleep));
    EXPECT_TRUE(held().empty());
    // With no session, the click holds nothing and logs nothing about the display.
    EXPECT_FALSE(logged("Display"));
}

// --- Debug rows -------------------------------------------------------------------------------------------

TEST_F(SessionControl, OneSessionWritesItsDebugRows) {
    app().debugConsole().on = true;
    start(SessionStartIndefinite);
    app().sessions().killSession();
    std::vector<std::string> rows;
    for (const auto& row : app().debugConsole().rows->content()) {
        EXPECT_EQ(row["Source"].stringOr(""), "App");
        rows.push_back(row["Message"].stringOr(""));
    }
    // Yields the row's index, or rows.size() when the row is missing, which the ASSERT_LT below
    // catches.
    const auto position = [&rows](const std::string& row) {
        return std::find(rows.begin(), rows.end(), row) - rows.begin();
    };
    // The start's key-path observer rows nest inside startSessionWithDuration's rows, and
    // killSession's rows come after them.
    const std::vector<std::string> inOrder = {"START: startSessionWithDuration", "START: observeValueForKeyPath",
                                              "END: observeValueForKeyPath",     "startSessionWithDuration end",
                                              "START: killSession",              "killSession end"};
    // Each row must be present and come after the one listed before it.
    for (size_t i = 0; i < inOrder.size(); ++i) {
        ASSERT_LT(position(inOrder[i]), static_cast<std::ptrdiff_t>(rows.size())) << inOrder[i];
        if (i > 0) {
            EXPECT_LT(position(inOrder[i - 1]), position(inOrder[i])) << inOrder[i];
        }
    }
}

}  // namespace
