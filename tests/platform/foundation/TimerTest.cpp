/*
 * Tests timers on a run loop driven by a virtual clock, so that advancing time is deterministic
 * and nothing waits for real time. The tests cover one-shot and repeating timers, the order in
 * which due timers fire, and re-arming without drift. They also cover a repeating timer that fires
 * late, and actions that invalidate or schedule timers while the loop runs. Each test gets a fresh
 * fixture whose clock starts at start, and elapsed() turns the clock into seconds since then,
 * which is the unit of every expected value.
 */
#include "platform/foundation/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace platform {
namespace {

class TimerTest : public ::testing::Test {
protected:
    double elapsed() const { return clock.now() - start; }

    VirtualClock clock;
    Date start = clock.now();
    Log log{Log::Sink::Capture};
    // The loop is declared last because it takes the clock and the log, and members are
    // initialized in declaration order.
    RunLoop loop{clock, log};
};

TEST_F(TimerTest, OneShotIsValidInsideItsOwnActionAndInvalidAfter) {
    std::vector<bool> validInside;
    // The trailing Value is stored as the timer's user info and is checked after the timer has
    // fired.
    Ref<Timer> timer = loop.scheduleTimer(2.0, false, [&](Timer& self) { validInside.push_back(self.isValid()); },
                                          Value("info"));
    EXPECT_TRUE(timer->isValid());
    // 1.9 is still short of the 2.0 delay, so the action must not run yet.
    loop.advanceBy(1.9);
    EXPECT_TRUE(validInside.empty());
    loop.advanceBy(5.0);
    // The action sees its own timer as still valid; the timer turns invalid only after a one-shot
    // action returns, and the loop then drops it.
    EXPECT_EQ(validInside, std::vector<bool>{true});
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(timer->userInfo(), Value("info"));
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(TimerTest, FireRunsTheActionAndKeepsARepeatingScheduleButEndsAOneShot) {
    int repeatingRuns = 0;
    int oneShotRuns = 0;
    Ref<Timer> repeating = loop.scheduleTimer(1.0, true, [&](Timer&) { ++repeatingRuns; });
    Ref<Timer> oneShot = loop.scheduleTimer(1.0, false, [&](Timer&) { ++oneShotRuns; });

    // fire() runs the action at once, outside the loop. For the repeating timer it leaves the fire
    // time at 1.0 instead of moving it ahead.
    repeating->fire();
    oneShot->fire();
    oneShot->fire();  // invalid now: nothing happens
    EXPECT_EQ(repeatingRuns, 1);
    EXPECT_EQ(oneShotRuns, 1);
    EXPECT_TRUE(repeating->isValid());
    EXPECT_FALSE(oneShot->isValid());
    EXPECT_EQ(repeating->fireTime(), 1.0);

    // Between 0 and 3 the repeating timer fires at 1, 2 and 3, which adds three runs to the manual
    // one for 4 in total; the ended one-shot stays at 1.
    loop.advanceBy(3.0);
    EXPECT_EQ(repeatingRuns, 4);
    EXPECT_EQ(oneShotRuns, 1);
}

TEST_F(TimerTest, DueTimersFireInOrderOfFireDateWithTiesInSchedulingOrderAndTheClockAtTheirDate) {
    std::vector<std::pair<std::string, double>> fired;
    const auto record = [&](const char* name) {
        return [&, name](Timer&) { fired.emplace_back(name, elapsed()); };
    };
    loop.scheduleTimer(3.0, false, record("c"));
    loop.scheduleTimer(1.0, false, record("a1"));
    // Scheduled in the common modes, b still fires in date order among the default-mode timers.
    loop.scheduleTimer(2.5, false, record("b"), {}, RunLoopModes::Common);
    loop.scheduleTimer(1.0, false, record("a2"));
    loop.scheduleTimer(9.0, false, record("late"));

    // The timer at 9.0 lies beyond 5.0 and does not fire. a1 and a2 share 1.0 and fire in the
    // order they were scheduled, with the clock set to each timer's date when it runs.
    loop.advanceBy(5.0);
    const std::vector<std::pair<std::string, double>> expected{{"a1", 1.0}, {"a2", 1.0}, {"b", 2.5}, {"c", 3.0}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(elapsed(), 5.0);
}

TEST_F(TimerTest, RepeatingTimerReArmsFromItsFireDateWithoutDrift) {
    std::vector<double> ticks;
    Ref<Timer> timer = loop.scheduleTimer(0.1, true, [&](Timer&) { ticks.push_back(elapsed()); });
    // 100 seconds at a 0.1-second period gives 1000 ticks, the last at 100.0.
    loop.advanceBy(100.0);
    ASSERT_EQ(ticks.size(), 1000u);
    // Adding 0.1 a thousand times to a date of this size would be off by ~1e-4.
    EXPECT_NEAR(ticks[499], 50.0, 1e-6);
    EXPECT_NEAR(ticks.back(), 100.0, 1e-6);
    // After the last tick the timer is armed for the next period, at 100.1.
    EXPECT_NEAR(timer->fireTime(), 100.1, 1e-6);
}

TEST_F(TimerTest, ALateRepeatingTimerFiresOnceAndReArmsAtTheNextPeriodAfterNow) {
    std::vector<double> ticks;
    Ref<Timer> timer = loop.scheduleTimer(1.0, true, [&](Timer&) { ticks.push_back(elapsed()); });
    clock.advance(4.5);  // time passed without the loop running
    // The timer fires once, at 4.5, not once for each missed period from 1 to 4. Its next date is
    // the first period boundary after now, 5.0.
    loop.runUntilIdle();
    EXPECT_EQ(ticks, std::vector<double>{4.5});
    EXPECT_EQ(timer->fireTime(), 5.0);
    loop.advanceBy(1.0);
    EXPECT_EQ(ticks, (std::vector<double>{4.5, 5.0}));
}

TEST_F(TimerTest, RepeatingTimerStopsWhenItInvalidatesItself) {
    int runs = 0;
    Ref<Timer> timer = loop.scheduleTimer(1.0, true, [&](Timer& self) {
        if (++runs == 3) {
            self.invalidate();
        }
    });
    // The timer invalidates itself during its third run, so the remaining seven seconds bring no
    // more runs, and the loop holds no timer.
    loop.advanceBy(10.0);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(TimerTest, ActionsMayScheduleAndInvalidateOtherTimers) {
    std::vector<std::string> fired;
    Ref<Timer> victim = loop.scheduleTimer(1.0, false, [&](Timer&) { fired.push_back("victim"); });
    Ref<Timer> later;
    loop.scheduleTimer(0.5, false, [&](Timer&) {
        fired.push_back("first");
        victim->invalidate();
        // A zero delay is already due, so this timer fires within the same advance. victim, due at
        // 1.0, was invalidated before then and never runs.
        loop.scheduleTimer(0.0, false, [&](Timer&) { fired.push_back("immediate"); });
        later = loop.scheduleTimer(2.0, false, [&](Timer&) { fired.push_back("later"); });
    });
    loop.advanceBy(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "immediate"}));
    loop.advanceBy(1.5);
    // later was scheduled at 0.5 with a delay of 2.0, so it is due at 2.5, which this second
    // advance reaches.
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "immediate", "later"}));
    EXPECT_FALSE(victim->isValid());
}

TEST_F(TimerTest, SetFireDateMovesAScheduledTimer) {
    std::vector<double> fired;
    Ref<Timer> timer = loop.scheduleTimer(10.0, false, [&](Timer&) { fired.push_back(elapsed()); });
    // Moving the date ahead of the 10-second delay makes the timer fire at 2.0 instead.
    timer->setFireDate(start + 2.0);
    loop.advanceBy(3.0);
    EXPECT_EQ(fired, std::vector<double>{2.0});
}

TEST_F(TimerTest, InvalidatingReleasesWhatTheActionHolds) {
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    Ref<Timer> timer = loop.scheduleTimer(1.0, true, [held](Timer&) {});
    held.reset();
    // The action's captured copy still keeps the int alive after the local reference is reset.
    EXPECT_FALSE(watch.expired());
    timer->invalidate();
    // Invalidating destroys the action, and with it the last shared_ptr.
    EXPECT_TRUE(watch.expired());
}

TEST_F(TimerTest, AnExceptionFromAnActionIsLoggedAndTheLoopGoesOn) {
    int after = 0;
    loop.scheduleTimer(1.0, false, [](Timer&) { throw std::runtime_error("boom"); });
    loop.scheduleTimer(2.0, false, [&](Timer&) { ++after; });
    // The exception thrown by the first timer is caught and logged, and the second timer, due at
    // 2.0, still runs.
    loop.advanceBy(3.0);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.contains("boom"));
}

}  // namespace
}  // namespace platform
