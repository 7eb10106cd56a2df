// Timers on the monotonic clock and timers given a date, when the wall clock
// is set back or forward and when the machine sleeps.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace platform {
namespace {

enum class Jump { Step, Suspend };

struct JumpCase {
    const char* name;
    Jump jump;
    double seconds;
    // Monotonic seconds after the start at which each timer fires.
    double intervalFiresAt;
    double datedFiresAt;
};

class WallClockJumps : public ::testing::TestWithParam<JumpCase> {
protected:
    VirtualClock clock;
    Log log{Log::Sink::Capture};
    RunLoop loop{clock, log};
};

// A minute's interval and a date a minute ahead; ten seconds in, the jump.
TEST_P(WallClockJumps, IntervalsKeepTheirLengthAndDatesWaitForTheWallClock) {
    const JumpCase& c = GetParam();
    std::optional<double> intervalFired, datedFired;
    const Ref<Timer> interval = loop.scheduleTimer(60.0, false, [&](Timer&) { intervalFired = clock.monotonic(); });
    const Ref<Timer> dated = loop.scheduleTimer(3600.0, false, [&](Timer&) { datedFired = clock.monotonic(); });
    dated->setFireDate(clock.now() + 60.0);

    loop.advanceBy(10.0);
    if (c.jump == Jump::Step) {
        clock.step(c.seconds);
    } else {
        clock.suspend(c.seconds);
    }
    loop.advanceBy(600.0);

    ASSERT_TRUE(intervalFired && datedFired);
    EXPECT_DOUBLE_EQ(*intervalFired, c.intervalFiresAt);
    EXPECT_DOUBLE_EQ(*datedFired, c.datedFiresAt);
    EXPECT_FALSE(dated->isValid());
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, WallClockJumps,
    ::testing::Values(JumpCase{"SetBackFiveMinutes", Jump::Step, -300.0, 60.0, 360.0},
                      JumpCase{"SetForwardAnHour", Jump::Step, 3600.0, 60.0, 10.0},
                      JumpCase{"SetForwardTwentySeconds", Jump::Step, 20.0, 60.0, 40.0},
                      // The machine sleeps half an hour: the interval does not count it, the
                      // date passed meanwhile and is due on waking.
                      JumpCase{"SleepsHalfAnHour", Jump::Suspend, 1800.0, 60.0, 10.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A repeating timer given a date fires there, then goes on by its interval.
TEST(WallClockJumpsRepeating, ADatedRepeatingTimerGoesOnByItsIntervalAfterItsDate) {
    VirtualClock clock;
    Log log{Log::Sink::Capture};
    RunLoop loop{clock, log};
    std::vector<double> ticks;
    const Ref<Timer> timer = loop.scheduleTimer(5.0, true, [&](Timer&) { ticks.push_back(clock.monotonic()); });
    timer->setFireDate(clock.now() + 20.0);
    loop.advanceBy(1.0);
    clock.step(-100.0);  // the date is now 119 s away
    loop.advanceBy(130.0);
    EXPECT_EQ(ticks, (std::vector<double>{120.0, 125.0, 130.0}));
    clock.step(1000.0);  // no date any more: the interval stands
    loop.advanceBy(5.0);
    EXPECT_EQ(ticks.back(), 135.0);
}

// On the machine's clocks the loop arms a timer descriptor on the wall clock
// for a dated timer; it fires at its date like any other.
TEST(WallClockJumpsRealTime, ADatedTimerFiresAtItsDate) {
    RealClock clock;
    Log log{Log::Sink::Capture};
    RunLoop loop{clock, log};
    bool fired = false;
    const Ref<Timer> timer = loop.scheduleTimer(3600.0, false, [&](Timer&) { fired = true; });
    timer->setFireDate(clock.now() + 0.2);
    const double start = clock.monotonic();
    for (int i = 0; i < 100 && !fired; ++i) {
        loop.runFor(0.1);
    }
    EXPECT_TRUE(fired);
    EXPECT_GE(clock.monotonic() - start, 0.15);
    EXPECT_FALSE(log.contains("cannot follow changes of the wall clock")) << "the descriptor was armed";
}

}  // namespace
}  // namespace platform
