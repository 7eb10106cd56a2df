// The idle sampler and what it drives: the cursor mover, the screen-saver
// timer and the inactivity lock.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/SessionStartCode.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/idle/CursorMover.h"
#include "features/idle/CursorMoverRule.h"
#include "features/idle/IdleDecisions.h"
#include "features/idle/IdleWatch.h"
#include "features/screen_lock/IdleLock.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverDelay.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/sim/SimInputActivity.h"
#include "platform/sim/SimLoginSession.h"
#include "platform/sim/SimPointer.h"
#include "platform/sim/SimScreenSaver.h"
#include "platform/system/ScreenSaver.h"
#include "platform/ui/Workspace.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/IdleControl.h"
#include "app/ScreenLockControl.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "core/KorvValues.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Value.h"
#include "platform/ui/RunningApplication.h"

namespace {

using platform::graphics::Point;

// --- Decisions ----------------------------------------------------------------------

TEST(IdleDecisions, ASampleIsTakenOnlyWhenAConsumerNeedsIt) {
    struct Case {
        IdleConsumers consumers;
        bool needed;
    };
    // Each row pairs the idle consumers with whether a sample must be taken. In a trigger session
    // the session's own screen-saver flag is ignored, and the trigger's flag decides. Once
    // triggerScreenSaverOverridden is set, the roles swap: the trigger's flag is ignored and the
    // session's flag counts again. Rows 4 to 7 check each of these combinations.
    const Case cases[] = {
        {{}, false},
        {{.lockOnInactivity = true}, true},
        {{.moveMouse = true}, true},
        {{.sessionAllowsScreenSaver = true}, true},
        {{.triggerSession = true, .sessionAllowsScreenSaver = true}, false},  // the trigger decides
        {{.triggerSession = true, .triggerAllowsScreenSaver = true}, true},
        {{.triggerSession = true, .triggerAllowsScreenSaver = true, .triggerScreenSaverOverridden = true}, false},
        {{.triggerSession = true, .sessionAllowsScreenSaver = true, .triggerScreenSaverOverridden = true}, true},
    };
    for (const Case& c : cases) {
        // Streaming `&c - cases` prints the index of the failing row, so a failure points straight
        // at its case.
        EXPECT_EQ(idleSampleIsNeeded(c.consumers), c.needed) << &c - cases;
    }
}

TEST(IdleDecisions, TheCursorMovesBetweenTheStartAndStopDelaysOnceTheIntervalPassed) {
    struct Case {
        uint64_t idle;
        uint64_t sinceInput;
        bool stopOn;
        bool saverRunning;
        bool moves;
    };
    // The delays are fixed below: start at 300 s, stop at 1800 s, interval 60 s. The start is
    // inclusive, so 299 does not move and 300 does. The stop is exclusive, so 1800 does not move,
    // unless stopWhenAway is off. With idle at 600, seconds since input must also reach the
    // interval: 59 fails and 60 passes. A running screen saver blocks the move at any idle time.
    const Case cases[] = {
        {299, 299, true, false, false},   {300, 300, true, false, true}, {1799, 1799, true, false, true},
        {1800, 1800, true, false, false}, {1800, 1800, false, false, true}, {600, 59, true, false, false},
        {600, 60, true, false, true},     {600, 600, true, true, false},
    };
    for (const Case& c : cases) {
        // Every row is an active session with the mover on. Only the timing facts and the
        // screen-saver state vary.
        const CursorMoverFacts facts{.sessionActive = true,
                                     .moves = true,
                                     .stopWhenAway = c.stopOn,
                                     .stopDelay = 1800,
                                     .startDelay = 300,
                                     .interval = 60,
                                     .idleSeconds = c.idle,
                                     .secondsSinceInput = c.sinceInput,
                                     .screenSaverRunning = c.saverRunning};
        EXPECT_EQ(cursorMoveIsDue(facts), c.moves) << &c - cases;
    }
}

// The mover's rule over the session, the person's preference and the stop
// after inactivity; delays as the pop-ups offer them (start 5 min, every
// minute, stop after 30 min).
TEST(IdleDecisions, TheCursorMovesOnlyInASessionWithTheMoverOnAndUntilTheStopDelay) {
    struct Case {
        const char* what;
        bool session;
        bool moverOn;
        bool stopOn;
        uint64_t stopDelay;
        uint64_t idle;
        bool moves;
    };
    // The last two rows show that the start delay still applies under a stop delay. A stop of 120
    // below the start of 300 means the cursor never moves. An idle time of 299 is too early even
    // with stop on.
    const Case cases[] = {
        {"no session", false, true, false, 1800, 600, false},
        {"mover off", true, false, false, 1800, 600, false},
        {"neither", false, false, false, 1800, 600, false},
        {"session, mover on, idle past the start", true, true, false, 1800, 600, true},
        {"stop on, below the stop delay", true, true, true, 1800, 1799, true},
        {"stop on, at the stop delay", true, true, true, 1800, 1800, false},
        {"stop on, long away", true, true, true, 1800, 86400, false},
        {"stop off, long away", true, true, false, 1800, 86400, true},
        {"stop delay below the start delay: never", true, true, true, 120, 300, false},
        {"stop on, idle below the start", true, true, true, 1800, 299, false},
    };
    for (const Case& c : cases) {
        // secondsSinceInput equals idle here, so the 60 s interval is met whenever idle reaches
        // the 300 s start. These rows therefore test only the session, mover and stop conditions.
        const CursorMoverFacts facts{.sessionActive = c.session,
                                     .moves = c.moverOn,
                                     .stopWhenAway = c.stopOn,
                                     .stopDelay = c.stopDelay,
                                     .startDelay = 300,
                                     .interval = 60,
                                     .idleSeconds = c.idle,
                                     .secondsSinceInput = c.idle};
        EXPECT_EQ(cursorMoveIsDue(facts), c.moves) << c.what;
    }
}

// Glide uses the session fixture only to reach the app's KorvValues, which carry the easing curve
// that glidePoints uses.
class Glide : public SessionFixture {};

TEST_F(Glide, StepsGrowWithSmoothnessAndDistanceAndStopJustShortOfTheTarget) {
    const KorvValues& values = *app().korvValues;
    struct Case {
        Point start;
        float x, y;
        int32_t smoothness;
        std::size_t steps;
    };
    // The step counts grow with distance times smoothness. A 1000 px move with smoothness 1 gives
    // 11 points, and smoothness 10 gives 101. A 500 px move (300, 400) with smoothness 2 gives 11.
    // A start equal to the target gives a single point.
    const Case cases[] = {
        {{0, 0}, 1000, 0, 1, 11}, {{0, 0}, 1000, 0, 10, 101}, {{5, 5}, 5, 5, 4, 1}, {{0, 0}, 300, 400, 2, 11},
    };
    for (const Case& c : cases) {
        const auto points = glidePoints(values, c.start, c.x, c.y, c.smoothness);
        ASSERT_EQ(points.size(), c.steps) << &c - cases;
        EXPECT_EQ(points.front(), c.start);
        // The last point is expected at eased progress (steps − 1) / steps, not at 1. With 11
        // points that is the easing of 10/11. The glide therefore ends short of the target, and
        // the final jump is left to whatever places the cursor there.
        const float eased = values.cubicEaseInOut(static_cast<float>(c.steps - 1) * (1.0f / static_cast<float>(c.steps)));
        EXPECT_FLOAT_EQ(static_cast<float>(points.back().x), static_cast<float>(c.start.x) + (c.x - static_cast<float>(c.start.x)) * eased);
        // With a single point the path is just the start, which equals the target in that row, so
        // the strict "short of the target" check would fail and is skipped.
        if (c.steps > 1) {
            EXPECT_LT(points.back().x, c.x);
        }
    }
}

TEST(IdleDecisions, TheInactivityLockNeedsTheDelayQuietInputAndNoGracePeriod) {
    struct Case {
        IdleLockInputs in;
        IdleLockStep step;
    };
    // With a 60 s delay, idle at 59 reports UserActive and idle at 60 locks. An already locked
    // screen yields Nothing even at 10 s idle, so it starts no grace period either. With
    // usesMouse, recent input (10 s) holds the lock back, and 60 s lets it through. A remote user
    // or a just-opened display also yields Nothing. A delay of the largest uint64 is never
    // reached, so even 2^30 s counts as active.
    const Case cases[] = {
        {{.delay = 60, .idleSeconds = 59}, IdleLockStep::UserActive},
        {{.delay = 60, .idleSeconds = 60}, IdleLockStep::Lock},
        {{.screenLocked = true, .delay = 60, .idleSeconds = 10}, IdleLockStep::Nothing},  // not even the grace period
        {{.delay = 60, .idleSeconds = 60, .secondsSinceInput = 10, .usesMouse = true}, IdleLockStep::Nothing},
        {{.delay = 60, .idleSeconds = 60, .secondsSinceInput = 60, .usesMouse = true}, IdleLockStep::Lock},
        {{.delay = 60, .idleSeconds = 90, .remoteUser = true}, IdleLockStep::Nothing},
        {{.delay = 60, .idleSeconds = 90, .displayJustOpened = true}, IdleLockStep::Nothing},
        {{.delay = static_cast<uint64_t>(-1), .idleSeconds = 1u << 30}, IdleLockStep::UserActive},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idleLockStep(c.in), c.step) << &c - cases;
    }
}

TEST(ScreenSaverDelay, StepsBecomeMinutesAndANegativeStepNeverStarts) {
    // Slider steps map to minutes, and the seconds form must be exactly 60 times the minutes. Step
    // 5 gives 45 minutes (2700 s) and step 22 gives 300 minutes.
    const std::pair<int64_t, int64_t> minutes[] = {{0, 1}, {1, 5}, {2, 10}, {3, 15}, {5, 45}, {6, 60}, {22, 300}};
    for (const auto& [step, expected] : minutes) {
        EXPECT_EQ(screenSaverDelayMinutes(step), expected) << step;
        EXPECT_EQ(screenSaverDelaySeconds(step), static_cast<uint64_t>(expected * 60)) << step;
    }
    // Step −1 yields −60 cast to uint64, a value just below the type's maximum, so no real idle
    // time ever reaches it.
    EXPECT_EQ(screenSaverDelaySeconds(-1), static_cast<uint64_t>(-60));
    // Fractional slider positions resolve to a whole step: 2.5 gives step 0 and 3.5 gives step 22.
    EXPECT_EQ(screenSaverSliderMinutes(2.5), 0);
    EXPECT_EQ(screenSaverSliderMinutes(3.5), 22);
}

// --- On the simulated host ------------------------------------------------------------------

class IdleFeatures : public SessionFixture {
protected:
    // Tying input activity to the virtual clock makes idle time grow as the tests advance
    // simulated time, without each test setting it by hand.
    void SetUp() override {
        SessionFixture::SetUp();
        sim().system().inputActivity->followClock(sim().virtualClock());
    }
    // The person's last input was that long ago, and they stay away from now on.
    void idleFor(int64_t seconds) {
        // Both readings are set together, the idle time in nanoseconds (61 s becomes
        // 61'000'000'000) and the seconds since the last input event. The sampler and the
        // mouse-input rule then see the same absence.
        sim().system().inputActivity->setIdleNanoseconds(seconds * 1'000'000'000);
        sim().system().inputActivity->setSecondsSinceLastInputEvent(static_cast<double>(seconds));
    }
    // Posts the named notice on the distributed center, standing in for the system announcing that
    // the screen saver started or stopped.
    void screenSaverNotice(std::string_view name) { sim().distributedCenter->post(std::string(name)); }
    // The three counters read the simulated host's call records, so each test measures what
    // actually reached the system rather than what the app believes.
    std::size_t saverStarts() const { return sim().system().screenSaver->record().count("start"); }
    std::size_t locks() const { return sim().system().loginSession->record().count("lockScreen"); }
    std::size_t moves() const { return sim().system().pointer->moves().size(); }
    std::string label() const { return app().screenSaver().delayLabel->stringValue(); }
};

TEST_F(IdleFeatures, TheSliderLabelShowsHoursAndMinutesOfInactivity) {
    const auto& strings = *sim().strings;
    const std::string tail = strings.localized("duration_abbrv_minutes_m") + " " + strings.localized("gen_use_of_inactivity");
    // Step 5 is 45 minutes, so the label reads 0 hours and 45 minutes. Step 22 is 300 minutes,
    // which reads 5 hours and 0 minutes.
    user().slide(*app().screenSaver().delaySlider, 5);
    EXPECT_EQ(label(), "0" + strings.localized("duration_abbrv_hours_h") + " 45" + tail);
    user().slide(*app().screenSaver().delaySlider, 22);
    EXPECT_EQ(label(), "5" + strings.localized("duration_abbrv_hours_h") + " 0" + tail);
}

// Each acts within a second of its delay, and between two of them nothing
// wakes the program: the sampler wakes when the first can come due.
TEST_F(IdleFeatures, MoverScreenSaverAndLockActAtTheirDelaysWhileThePersonIsAwayAndStopWhenTheyReturn) {
    // Mover at 60 s with a 30 s interval, screen saver at one minute, lock at 120 s. The mover and
    // the screen saver share a due time, and the lock comes a minute later.
    app().cursorMover().moves.set(true);
    app().cursorMover().startDelay.set(60);
    app().cursorMover().interval.set(30);
    app().screenLock().afterInactivity.set(true);
    app().screenLock().inactivityDelay.set(120);
    app().screenSaver().allowed.set(true);
    app().screenSaver().delayStep.set(0);  // one minute
    idleFor(0);
    start(SessionStartIndefinite);
    // Nothing can come due before 60 s, so at most three wake-ups are tolerated in the first 59 s.
    // More would mean the sampler polls instead of sleeping until the first due time.
    const std::size_t startWakeUps = advanceCountingWakeUps(59);
    EXPECT_EQ(moves(), 0u);
    EXPECT_EQ(saverStarts(), 0u);
    EXPECT_LE(startWakeUps, 3u) << "the idle sampler ticked while nothing was due";

    // At 60.5 s both the glide and the screen-saver start are due in the same sample, while the
    // lock at 120 s is not.
    advance(1.5);
    EXPECT_GE(moves(), 1u) << "the cursor glides at its start delay";
    EXPECT_EQ(saverStarts(), 1u);
    EXPECT_EQ(locks(), 0u);
    EXPECT_TRUE(logged("System has been idle for 60s, screensaver set to start after 60s, starting screensaver"));
    // Only once the started notice arrives does the app treat the screen saver as running. That is
    // what stops the glides that follow.
    screenSaverNotice(platform::system::kScreenSaverDidStartNotification);

    const auto glided = moves();
    // At about 120.5 s the lock comes due. The glide count stays put because the screen saver is
    // still running.
    advance(60);
    EXPECT_EQ(moves(), glided) << "no glide while the screen saver runs";
    EXPECT_EQ(saverStarts(), 1u);
    EXPECT_EQ(locks(), 1u) << "locked at two minutes";
    advance(60);
    EXPECT_EQ(locks(), 1u) << "a locked screen is not locked again";

    // The person returns at three minutes and leaves again.
    sim().system().loginSession->setScreenLocked(false);
    screenSaverNotice(platform::system::kScreenSaverDidStopNotification);
    app().closedDisplay().displayJustOpened = true;
    idleFor(0);
    // 58 s after the return is below both the mover start and the screen-saver delay, so nothing
    // acts yet.
    advance(58);
    EXPECT_EQ(moves(), glided);
    EXPECT_EQ(saverStarts(), 1u);
    // At 61 s the mover and screen saver act again. The lock stays at one because its 120 s delay
    // has not passed since the return.
    advance(3);
    EXPECT_FALSE(app().closedDisplay().displayJustOpened) << "activity ends the lid's grace period";
    EXPECT_GT(moves(), glided) << "a minute after the return, the cursor glides again";
    EXPECT_EQ(saverStarts(), 2u);
    EXPECT_EQ(locks(), 1u);

    // Ending the session must stop sampling. The 500 s idle set afterwards is never read, so the
    // stored idle time stays below it.
    app().sessions().killSession();
    idleFor(500);
    EXPECT_FALSE(app().idleWatch().sampling());
    advance(600);
    EXPECT_LT(app().idleWatch().idleSeconds(), 500u) << "no sampling without a session";
}

// The first glide comes at the start delay, and the next ones each interval
// after the last, while the person stays away.
TEST_F(IdleFeatures, TheCursorGlidesAtItsStartDelayThenAtEachInterval) {
    // Each start delay runs a full session. The session is killed at the end of each pass so the
    // next pass starts from a fresh session.
    for (const int64_t startDelay : {60, 120}) {
        SCOPED_TRACE(startDelay);
        app().cursorMover().moves.set(true);
        app().cursorMover().startDelay.set(startDelay);
        app().cursorMover().interval.set(60);
        idleFor(0);
        start(SessionStartIndefinite);
        // This stops one second short of the start delay, so the next 1.5 s step crosses it and
        // the first glide lands inside that window.
        advance(static_cast<double>(startDelay) - 1);
        const auto before = moves();
        advance(1.5);
        EXPECT_GT(moves(), before) << "the first glide";
        const auto first = moves();
        // 59 s after the first glide is just short of the 60 s interval, so no glide is expected
        // until the following 1.5 s step.
        advance(59);
        EXPECT_EQ(moves(), first);
        advance(1.5);
        EXPECT_GT(moves(), first) << "the next glide";
        app().sessions().killSession();
    }
}

TEST_F(IdleFeatures, ASampleThatCannotBeReadCountsAsAnActiveUser) {
    app().screenLock().afterInactivity.set(true);
    start(SessionStartIndefinite);
    idleFor(5000);
    // After one second the sampler has read the 5000 s idle time.
    advance(1);
    EXPECT_EQ(app().idleWatch().idleSeconds(), 5000u);
    // An unreadable idle time is simulated by withholding the nanoseconds. After 61 s a later
    // sample must have replaced the stored value with zero, treating the person as active.
    sim().system().inputActivity->setIdleNanoseconds(std::nullopt);
    advance(61);
    EXPECT_EQ(app().idleWatch().idleSeconds(), 0u);
}

// An exception holds the screen saver back; once it quits, the next sample
// (no later than the delay after the last) starts it.
TEST_F(IdleFeatures, AnExceptionThatRunsHoldsTheScreenSaverBack) {
    app().screenSaver().allowed.set(true);
    app().screenSaver().delayStep.set(0);
    // The second entry has no "name" key. The check below expects only "Player" in the session's
    // list, so an entry without a name is skipped.
    store("Screen Saver Exceptions", platform::Value::array({platform::Value::dictionary({{"name", "Player"}}),
                                                             platform::Value::dictionary({{"other", "x"}})}));
    platform::ui::RunningApplication::Info player;
    player.processIdentifier = 4242;
    player.localizedName = "Player";
    // Player runs with pid 4242 before the session starts, so the exception is active from the
    // first sample.
    sim().workspace->applicationLaunched(player);
    start(SessionStartIndefinite);
    ASSERT_EQ(app().screenSaver().sessionExceptions, std::vector<std::string>{"Player"});
    // 61 s of idle passes the one-minute delay, yet the running exception keeps the screen saver
    // from starting.
    idleFor(61);
    advance(2);
    EXPECT_EQ(saverStarts(), 0u);

    // Player quits by pid. Within the next 60 s a sample refreshes the running lists and starts
    // the screen saver.
    sim().workspace->applicationTerminated(4242);
    advance(60);
    EXPECT_EQ(saverStarts(), 1u) << "the lists are refreshed before the test";
}

// A remote session of the person holds the lock back, and the screen saver
// too where its exception is listed; an answer the system has not given yet
// holds them back as well, until it comes.
TEST_F(IdleFeatures, ARemoteSessionOrAnAnswerStillAwaitedHoldsTheLockAndTheScreenSaverBack) {
    const struct {
        const char* name;
        bool awaited;
        bool remote;
        bool held;
    } cases[] = {
        {"a remote session", false, true, true},
        {"the answer awaited", true, false, true},
        {"no remote session", false, false, false},
    };
    // Every case runs twice, once for the lock alone and once for the screen saver alone, each
    // with a 60 s delay.
    for (const bool lock : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(lock ? "the lock, " : "the screen saver, ") + c.name);
            auto& session = *sim().system().loginSession;
            session.setRemoteUserAwaited(c.awaited);
            session.setRemoteUserConnected(c.remote);
            app().screenSaver().allowed.set(!lock);
            app().screenSaver().delayStep.set(0);
            app().screenLock().afterInactivity.set(lock);
            app().screenLock().inactivityDelay.set(60);
            // Listing the remote-connections entry as an exception is what lets a remote session
            // hold the screen saver back. The lock is held back by a remote user regardless of the
            // list.
            store("Screen Saver Exceptions", platform::Value::array({platform::Value::dictionary(
                                                 {{"name", "Screen Sharing/VNC/Remote Desktop connections"}})}));
            // The init-capture records the count when the lambda is made, so acted() counts only
            // this iteration's actions and ignores those from earlier loops.
            const auto acted = [&, before = lock ? locks() : saverStarts()] {
                return (lock ? locks() : saverStarts()) - before;
            };
            idleFor(0);
            start(SessionStartIndefinite);
            // 62 s of simulated time passes the 60 s delay, so an unheld feature has acted exactly
            // once.
            advance(62);
            EXPECT_EQ(acted(), c.held ? 0u : 1u);
            // When the awaited answer arrives and no session is remote, the next sample, within 61
            // s, must act.
            if (c.awaited) {
                session.setRemoteUserAwaited(false);
                advance(61);
                EXPECT_EQ(acted(), 1u) << "the answer came: no remote session";
            }
            // The session is ended, the screen unlocked and the screen saver reported stopped, so
            // the next iteration starts with nothing held over.
            app().sessions().killSession();
            session.setScreenLocked(false);
            screenSaverNotice(platform::system::kScreenSaverDidStopNotification);
        }
    }
}

TEST_F(IdleFeatures, ATriggerSessionStartsTheScreenSaverOnlyWithADelay) {
    // The trigger allows the screen saver, but a delay of the largest uint64 means it never comes
    // due, even after a million seconds idle.
    app().sessions().ct_AllowScrnSvr = true;
    app().sessions().ct_ScreenSaverDelay = static_cast<uint64_t>(-1);
    startTrigger(false);
    ASSERT_TRUE(app().screenSaver().sessionAllows);
    idleFor(1'000'000);
    advance(2);
    EXPECT_EQ(saverStarts(), 0u) << "no delay chosen: never";
    // The trigger engine hands the session its owner's options and has them followed.
    app().sessions().ct_ScreenSaverDelay = 1;  // five minutes
    // Changing the trigger options alone does nothing until followIdleSampling makes the sampler
    // pick them up. After one more second the screen saver starts.
    app().idleControl().followIdleSampling();
    advance(1);
    EXPECT_EQ(saverStarts(), 1u);
}

// A lock the desktop takes no notice of is tried again at the next sample,
// a delay later, for as long as the person stays away.
TEST_F(IdleFeatures, TheLockAsksItsPermissionThenTriesAgainUntilLocked) {
    auto& session = *sim().system().loginSession;
    // The desktop ignores lock requests, so the screen never counts as locked and the lock keeps
    // coming due.
    session.setLockAccepted(false);
    app().screenLock().afterInactivity.set(true);
    app().screenLock().inactivityDelay.set(60);
    start(SessionStartIndefinite);
    // Idle is already at the 60 s delay, so one attempt comes at once and another a delay later,
    // both within the 62 s advanced.
    idleFor(60);
    advance(62);
    const std::vector<std::string> expected{"canLockScreen prompt", "lockScreen", "canLockScreen prompt", "lockScreen"};
    std::vector<std::string> lockCalls;
    // `rfind(…, 0) == 0` is a prefix test. It keeps every permission check starting with "canLock"
    // and every lockScreen call, and drops all other session calls.
    for (const auto& call : session.record().calls()) {
        if (call.rfind("canLock", 0) == 0 || call == "lockScreen") lockCalls.push_back(call);
    }
    ASSERT_GE(lockCalls.size(), expected.size());
    // Only the last four calls are compared. Each attempt must ask for permission and then lock,
    // twice in a row.
    EXPECT_EQ(std::vector<std::string>(lockCalls.end() - 4, lockCalls.end()), expected);
}

// The person sets the lock in the Sessions pane: what they choose is stored at
// once and is what the running session's idle sampling follows, to the second.
TEST_F(IdleFeatures, TheLockFollowsWhatThePersonChoosesInTheSessionsPane) {
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "1Sessions"));
    // Segment 1 selects the settings of every session. The lock controls edited below belong to
    // that view.
    ASSERT_TRUE(user().clickSegment(*app().prefs().pSess_PrefsPicker, 1));  // the settings of every session
    const ScreenLock::Controls& lock = app().screenLock().controls;
    ASSERT_TRUE(user().click(*lock.afterInactivity));
    ASSERT_TRUE(user().chooseTag(*lock.inactivityDelay, 120));
    // The tick is stored as 1 and the chosen tag as 120, right away, before any session starts.
    EXPECT_EQ(stored("Lock Screen After Inactivity"), platform::Value(1));
    EXPECT_EQ(stored("Lock Screen Inactivity Delay"), platform::Value(120));
    // Turning the lock on enables its usesMouse option.
    EXPECT_TRUE(lock.usesMouse->isEnabled());

    start(SessionStartIndefinite);
    // Idle starts at 90 s, so 29 s later it is 119 s, one second short of the two minutes chosen.
    idleFor(90);
    advance(29);
    EXPECT_EQ(locks(), 0u) << "two minutes were chosen";
    advance(1.5);
    EXPECT_EQ(locks(), 1u) << "at two minutes";

    // A shorter delay chosen while the person is away counts at once.
    sim().system().loginSession->setScreenLocked(false);
    idleFor(0);
    advance(30);
    ASSERT_TRUE(user().chooseTag(*lock.inactivityDelay, 60));
    // 30 + 29 = 59 s is still short of the new minute. The next 1.5 s reaches it and locks a
    // second time.
    advance(29);
    EXPECT_EQ(locks(), 1u);
    advance(1.5);
    EXPECT_EQ(locks(), 2u) << "at the new minute";
}

TEST_F(IdleFeatures, AnApplicationIsAddedToTheExceptionsOnce) {
    // The table is loaded from an empty array, so the adds below start from no exceptions at all.
    app().screenSaverExceptions().loadScreenSaverExceptionsToTable(platform::Value::array(), *app().screenSaverExceptions().screenSaverExc_ArrayController);
    // Segment 0 is the add button. Pressing it builds the running-application menu whose first
    // item is the remote-connections entry.
    app().screenSaverExceptions().ssExcAddRemove->setSelectedSegment(0);
    app().screenSaverExceptions().addRemoveScreenSaverException(app().screenSaverExceptions().ssExcAddRemove.get());
    ASSERT_TRUE(app().screenSaverExceptions().ssExcRunAppMenu);
    const auto remote = app().screenSaverExceptions().ssExcRunAppMenu->itemAtIndex(0);
    EXPECT_EQ(remote->title(), "Screen Sharing/VNC/Remote Desktop connections");
    const auto beeps = sim().application->beepCount();
    // The same item is added twice. The second add is refused with one beep and a log line, and
    // leaves the table at one row.
    app().screenSaverExceptions().addAppToScreenSaverExceptionList(remote.get());
    app().screenSaverExceptions().addAppToScreenSaverExceptionList(remote.get());
    EXPECT_EQ(app().screenSaverExceptions().screenSaverExc_ArrayController->arrangedCount(), 1u);
    EXPECT_EQ(sim().application->beepCount(), beeps + 1);
    EXPECT_TRUE(logged("App Screen Sharing/VNC/Remote Desktop connections already exists in exception list, cannot add 2x"));
}

TEST_F(IdleFeatures, EachPermissionIsCheckedByTheServiceItGuards) {
    auto& pointer = *sim().system().pointer;
    auto& session = *sim().system().loginSession;
    // The pointer refuses moves while the lock has a settings page. The mover's refusal must not
    // leak into the lock.
    pointer.setCanMove(false);
    session.setLockPermissionSettingsPage("settings://privacy/lock");

    // The mover without permission: both mover boxes go off, the sheet's first button finds no page.
    app().cursorMover().moves.set(true);
    // The mover cannot move, so refreshing its UI turns its box off and disables the
    // stop-when-away box. The permission sheet's first button then finds no settings page and only
    // logs that.
    app().idleControl().updateMouseMoveUI(app().cursorMover().controls.moves.get());
    EXPECT_EQ(app().cursorMover().controls.moves->state(), platform::ui::ControlState::Off);
    EXPECT_FALSE(app().cursorMover().controls.stopWhenAway->isEnabled());
    app().cursorMover().permissionReply(platform::ui::AlertResponse::FirstButton);
    EXPECT_TRUE(logged("This desktop has no settings page that grants the permission"));

    // The lock is allowed: switching it on saves, the mover's answer does not matter.
    app().screenLock().afterInactivity.set(true);
    // With the lock allowed, a preference change keeps its box on and enables usesMouse, whatever
    // the mover's permission.
    app().screenLock().preferenceChanged();
    EXPECT_EQ(app().screenLock().controls.afterInactivity->state(), platform::ui::ControlState::On);
    EXPECT_TRUE(app().screenLock().controls.usesMouse->isEnabled());

    // Locking without permission: every lock option off, the failure alert, no lock.
    session.setCanLock(false);
    // The alert that follows a refused lock is answered with its first button.
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0));
    // With locking refused, lockScreen makes no lockScreen call and turns the lock options off,
    // its delay included.
    app().screenLockControl().lockScreen();
    EXPECT_EQ(session.record().count("lockScreen"), 0u);
    EXPECT_EQ(app().screenLock().controls.afterInactivity->state(), platform::ui::ControlState::Off);
    EXPECT_FALSE(app().screenLock().controls.inactivityDelay->isEnabled());
    // The lock's permission sheet has a settings page, so its first button must ask the workspace
    // to open it.
    app().screenLock().permissionReply(platform::ui::AlertResponse::FirstButton);
    ASSERT_FALSE(sim().workspace->openRequests().empty());
}


// A person ticks "Lock the screen after inactivity" on a desktop that cannot
// lock for Korvane. Only where a settings page grants locking is a permission
// spoken of, with a button to that page; elsewhere the sheet says the desktop
// offers no lock and only dismisses.
struct LockRefusal {
    // name labels the generated test. settingsPage, when absent, models a desktop with no
    // permission page. buttons lists the expected sheet titles in order, and bodyKey is the string
    // key of the expected informative text.
    const char* name;
    std::optional<std::string> settingsPage;
    std::vector<std::string> buttons;
    const char* bodyKey;
};

// The fixture is parameterised over LockRefusal so both desktops share the same steps, with
// IdleFeatures' helpers.
class LockWithoutALock : public IdleFeatures, public ::testing::WithParamInterface<LockRefusal> {};

TEST_P(LockWithoutALock, TheSheetSpeaksOfAPermissionOnlyWhereOneCanBeGranted) {
    const LockRefusal& refusal = GetParam();
    auto& session = *sim().system().loginSession;
    session.setCanLock(false);
    session.setLockPermissionSettingsPage(refusal.settingsPage);
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "1Sessions"));
    ASSERT_TRUE(user().clickSegment(*app().prefs().pSess_PrefsPicker, 1));  // the settings of every session
    // Ticking the box on a desktop that cannot lock must immediately turn it back off and attach
    // the refusal sheet.
    ASSERT_TRUE(user().click(*app().screenLock().controls.afterInactivity));

    EXPECT_EQ(app().screenLock().controls.afterInactivity->state(), platform::ui::ControlState::Off);
    ASSERT_TRUE(app().prefs().prefsWindow->attachedSheet());
    const auto& alert = *user().alertsShown().back();
    std::vector<std::string> titles;
    for (const auto& button : alert.buttons()) titles.push_back(button->title());
    EXPECT_EQ(titles, refusal.buttons);
    EXPECT_EQ(alert.informativeText(), sim().strings->localized(refusal.bodyKey));
    // Pressing the sheet's first button opens the settings page only when one exists. Otherwise it
    // just dismisses. Either way the sheet closes.
    ASSERT_TRUE(user().answerSheet(*app().prefs().prefsWindow, 0));
    EXPECT_EQ(sim().workspace->openRequests().size(), refusal.settingsPage ? 1u : 0u);
    EXPECT_FALSE(app().prefs().prefsWindow->attachedSheet());
}

// The name generator uses each case's name field, giving readable test names for the two desktops.
INSTANTIATE_TEST_SUITE_P(
    Desktops, LockWithoutALock,
    ::testing::Values(LockRefusal{"WithASettingsPage", "settings://privacy/lock", {"Open Settings", "Cancel"},
                                  "lck_scrn_request_body"},
                      LockRefusal{"WithoutOne", std::nullopt, {"OK"}, "lck_scrn_unavailable_body"}),
    [](const ::testing::TestParamInfo<LockRefusal>& info) { return std::string(info.param.name); });

}  // namespace
