// Sessions, reminders and triggers keep time when the wall clock is set back
// or forward and when the machine sleeps: intervals run on the monotonic
// clock, calendar moments wait for the wall clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "core/SessionStartCode.h"
#include "platform/sim/SimInputActivity.h"
#include "platform/ui/Alert.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Workspace.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/triggers/TriggerControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Value.h"

namespace {

using platform::Value;
using Answer = platform::sim::ScriptedUser::AlertAnswer;

// When the wall clock is stepped, seconds after the start on the monotonic clock.
constexpr double kStepAt = 10.0;

class ClockChanges : public SessionFixture {
protected:
    bool launchesInSetUp() const override { return false; }

    double elapsed() const { return sim().clock->monotonic() - started_; }
    void markStart() { started_ = sim().clock->monotonic(); }

    std::size_t reminders() const {
        const std::string title = sim().strings->localized("notif_korv_keep_awake");
        std::size_t count = 0;
        for (const auto& n : sim().userNotifications->history()) {
            count += n.title == title && n.informativeText.empty() ? 1 : 0;
        }
        return count;
    }
    bool triggersOn() const {
        return app().triggerControl().triggerTimer && app().triggerControl().triggerTimer->isValid();
    }
    // The system's idle counter, read the way the program reads it (in units of 2^30 ns).
    void setIdleSeconds(int64_t seconds) const { sim().system().inputActivity->setIdleNanoseconds(seconds * 1'000'000'000); }

    // Lets time pass a second at a time, up to the limit; answers the seconds
    // after the start at which what is looked for was first seen.
    std::optional<double> whenSeen(const std::function<bool()>& seen, double limit) {
        sim().runLoop->runUntilIdle();
        while (!seen()) {
            if (elapsed() >= limit) {
                return std::nullopt;
            }
            advance(1.0);
        }
        return elapsed();
    }

private:
    double started_ = 0.0;
};

// --- The wall clock set back five minutes or forward an hour ------------------------------------

struct StepCase {
    const char* name;
    // Launches the program and starts what is watched.
    std::function<void(ClockChanges&)> start;
    // Runs right after the step (a condition that begins to hold then).
    std::function<void(ClockChanges&)> afterStep;
    std::function<bool(const ClockChanges&)> happened;
    double step;
    // Seconds after the start at which it happens.
    double expected;
};

class WallClockSteps : public ClockChanges, public ::testing::WithParamInterface<StepCase> {
public:
    // The public face of the fixture's helpers for the table's functions.
    void launchPlain() {
        store("Show Welcome Window", 0);
        launch();
        useDistinctSessionSounds();
    }
    void launchAwayTrigger() {
        launchWithTriggers({Value(Value::Dictionary{{"Name", Value("Away")},
                                                   {"Enabled", Value(true)},
                                                   {"IdleTime", Value("5")},
                                                   {"IdleTimeOperator", Value(int64_t{0})}})});
    }
    void startSession(int64_t code) { start(code); }
    void startUntil(double seconds) { app().sessions().startUntilClockSession(now() + seconds); }
    void remindEveryMinute() {
        store(PrefKey::SessionNotificationInterval, 1);
        store(PrefKey::EnableSessionNotifications, true);
    }
    // A held Trigger session whose end the person answers by switching the
    // triggers off for five minutes.
    void disableTriggersForFiveMinutes() {
        startHeldTrigger();
        Answer answer = Answer::pressing(0, 0);
        answer.prepare = [](platform::ui::Alert& alert) {
            auto* popUp = dynamic_cast<platform::ui::PopUpButton*>(alert.accessoryView().get());
            ASSERT_NE(popUp, nullptr);
            popUp->selectItemWithTag(300);
        };
        user().answerNextAlert(answer);
        app().triggerControl().askToDisableTriggers();
        ASSERT_FALSE(triggersOn());
    }
    bool sessionRuns() const { return active(); }
    bool triggerSessionRuns() const { return active() && session().isTrigger(); }
    using ClockChanges::reminders;
    using ClockChanges::setIdleSeconds;
    using ClockChanges::triggersOn;
};

TEST_P(WallClockSteps, IntervalsKeepTheirLengthAndCalendarMomentsFollowTheWallClock) {
    const StepCase& c = GetParam();
    c.start(static_cast<ClockChanges&>(*this));
    markStart();
    advance(kStepAt);
    ASSERT_FALSE(c.happened(*this)) << "too early";
    sim().virtualClock().step(c.step);
    if (c.afterStep) {
        c.afterStep(*this);
    }
    const auto seen = whenSeen([&] { return c.happened(*this); }, c.expected + 30.0);
    ASSERT_TRUE(seen.has_value()) << "did not happen within 30 s of " << c.expected;
    EXPECT_NEAR(*seen, c.expected, 1.0);
}

StepCase countdown(const char* name, double step) {
    return {name,
            [](ClockChanges& f) {
                auto& t = static_cast<WallClockSteps&>(f);
                t.launchPlain();
                t.startSession(60);
            },
            {},
            [](const ClockChanges& f) { return !static_cast<const WallClockSteps&>(f).sessionRuns(); },
            step,
            60.0};
}

// A reminder at the start, the next one a minute (and the retry's second) later.
StepCase reminder(const char* name, double step) {
    return {name,
            [](ClockChanges& f) {
                auto& t = static_cast<WallClockSteps&>(f);
                t.launchPlain();
                t.remindEveryMinute();
                t.startSession(SessionStartIndefinite);
            },
            {},
            [](const ClockChanges& f) { return static_cast<const WallClockSteps&>(f).reminders() >= 2; },
            step,
            61.0};
}

// Idle for more than five minutes from the moment of the step: the engine's
// next pass, a second later, starts the session.
StepCase idleTrigger(const char* name, double step) {
    return {name,
            [](ClockChanges& f) { static_cast<WallClockSteps&>(f).launchAwayTrigger(); },
            [](ClockChanges& f) { static_cast<WallClockSteps&>(f).setIdleSeconds(301); },
            [](const ClockChanges& f) { return static_cast<const WallClockSteps&>(f).triggerSessionRuns(); },
            step,
            kStepAt + 1.0};
}

// The triggers come back when the wall clock passes the moment shown for it.
StepCase timedDisable(const char* name, double step, double expected) {
    return {name,
            [](ClockChanges& f) {
                auto& t = static_cast<WallClockSteps&>(f);
                t.launchPlain();
                t.disableTriggersForFiveMinutes();
            },
            {},
            [](const ClockChanges& f) { return static_cast<const WallClockSteps&>(f).triggersOn(); },
            step,
            expected};
}

// An until-a-time session a minute from its start ends when the wall clock shows its time.
StepCase untilATime(const char* name, double step, double expected) {
    return {name,
            [](ClockChanges& f) {
                auto& t = static_cast<WallClockSteps&>(f);
                t.launchPlain();
                t.startUntil(60.0);
            },
            {},
            [](const ClockChanges& f) { return !static_cast<const WallClockSteps&>(f).sessionRuns(); },
            step,
            expected};
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WallClockSteps,
    ::testing::Values(countdown("CountdownSetBack", -300.0), countdown("CountdownSetForward", 3600.0),
                      reminder("ReminderSetBack", -300.0), reminder("ReminderSetForward", 3600.0),
                      idleTrigger("IdleTriggerSetBack", -300.0), idleTrigger("IdleTriggerSetForward", 3600.0),
                      timedDisable("TimedDisableSetBack", -300.0, 600.0),
                      timedDisable("TimedDisableSetForward", 3600.0, kStepAt + 1.0),
                      untilATime("UntilATimeSetBack", -300.0, 360.0),
                      untilATime("UntilATimeSetForward", 3600.0, kStepAt)),
    [](const auto& info) { return std::string(info.param.name); });

// --- The machine sleeps ---------------------------------------------------------------------------

// Half an hour's sleep ten minutes into an hour's countdown: fifty minutes
// are left on waking, and the statistics count the ten awake.
TEST_F(ClockChanges, ASleepDuringACountdownIsNeitherCountedDownNorCounted) {
    store("Show Welcome Window", 0);
    launch();
    app().status().showTime.set(true);
    start(3600);
    advance(600);
    EXPECT_EQ(title(), " 00:50");

    suspend(1800);
    app().sessions().refreshTimeRemaining();
    EXPECT_TRUE(active());
    EXPECT_EQ(session().timeRemaining(), 3000);
    EXPECT_EQ(title(), " 00:50");

    app().sessions().killSession();
    // Counted from its first second: ten minutes and that second.
    EXPECT_TRUE(logged("Session ended. Duration was 601")) << "the sleep is not counted";
    EXPECT_EQ(defaults().integerForKey("Total Session Run Time"), 601);
}

// The rest of the countdown runs after waking, to its end, fifty minutes on.
TEST_F(ClockChanges, ACountdownEndsFiftyMinutesAfterWakingFromAHalfHourSleepTenMinutesIn) {
    store("Show Welcome Window", 0);
    launch();
    start(3600);
    advance(600);
    suspend(1800);
    advance(2999);
    EXPECT_TRUE(active());
    advance(1);
    EXPECT_FALSE(active());
}

// An until-a-time session whose end passes while the machine sleeps ends on waking.
TEST_F(ClockChanges, AnUntilATimeSessionWhoseEndPassesInASleepEndsOnWaking) {
    store("Show Welcome Window", 0);
    launch();
    store(PrefKey::EnableSessionAutoEndNotifications, true);
    app().sessions().startUntilClockSession(now() + 3600.0);
    advance(600);
    ASSERT_TRUE(active());

    suspend(3600);
    EXPECT_FALSE(active());
    EXPECT_TRUE(logged("Scheduled session end time has passed, ending session"));
    EXPECT_EQ(notificationCount(), 1u);
}

}  // namespace
