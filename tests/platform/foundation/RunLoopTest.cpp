/*
 * Tests a run loop that runs timers, delayed sends, posted work and descriptor watches under a
 * stack of modes. Most tests drive a VirtualClock, so time passes only through advanceBy,
 * runUntilIdle or a modal driver, and results are exact. The real-time tests use RealClock, other
 * threads and a recording waiter. Each timer or posted task carries a set of modes and runs only
 * while the current mode is in that set; work due in another mode waits for its mode to return.
 * Modal runs switch to modal-panel mode and call a driver in rounds until stopped, aborted or idle
 * too long, and nest innermost first.
 */
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

namespace platform {
namespace {

// A one-shot timer per kind of mode set, each recording its name when it fires.
void scheduleOneOfEachMode(RunLoop& loop, std::vector<std::string>& fired, double interval) {
    const std::pair<const char*, RunLoopModes> kinds[] = {
        {"default", RunLoopMode::Default},
        {"tracking", RunLoopMode::EventTracking},
        {"modal", RunLoopMode::ModalPanel},
        {"common", RunLoopModes::Common},
    };
    for (const auto& [name, modes] : kinds) {
        // name is copied into a std::string for the callback, while fired is held by reference and
        // must outlive the loop's timers.
        loop.scheduleTimer(interval, false, [&fired, name = std::string(name)](Timer&) { fired.push_back(name); },
                           {}, modes);
    }
}

// Members initialize in declaration order, so clock exists before start reads it and before loop
// takes it; the log captures output instead of printing it.
class RunLoopTest : public ::testing::Test {
protected:
    double elapsed() const { return clock.now() - start; }

    VirtualClock clock;
    Date start = clock.now();
    Log log{Log::Sink::Capture};
    RunLoop loop{clock, log};
    std::vector<std::string> fired;
};

TEST_F(RunLoopTest, OnlyTimersOfTheCurrentModeFireAndTheOthersWaitForIt) {
    struct Case {
        RunLoopMode mode;
        std::vector<std::string> during;
    };
    const Case cases[] = {
        {RunLoopMode::Default, {"default", "common"}},
        {RunLoopMode::EventTracking, {"tracking", "common"}},
        {RunLoopMode::ModalPanel, {"modal", "common"}},
    };
    for (const Case& c : cases) {
        // A fresh loop per case keeps timers from earlier cases out of the result.
        RunLoop caseLoop{clock, log};
        std::vector<std::string> seen;
        scheduleOneOfEachMode(caseLoop, seen, 1.0);
        {
            RunLoop::ModeScope scope(caseLoop, c.mode);
            EXPECT_EQ(caseLoop.currentMode(), c.mode);
            // Two seconds passes the one-second fire time of all four timers, yet only those whose
            // modes include the current one fire.
            caseLoop.advanceBy(2.0);
            EXPECT_EQ(seen, c.during) << "mode " << static_cast<int>(c.mode);
        }
        // Leaving the scope restores the default mode.
        EXPECT_EQ(caseLoop.currentMode(), RunLoopMode::Default);
        seen.clear();
        caseLoop.runUntilIdle();
        if (c.mode != RunLoopMode::Default) {
            EXPECT_EQ(seen, std::vector<std::string>{"default"}) << "the waiting default timer fires once back";
        }
    }
}

TEST_F(RunLoopTest, ModalRunIsInModalPanelModeAndOnlyModalAndCommonTimersFire) {
    scheduleOneOfEachMode(loop, fired, 1.0);
    std::vector<RunLoopMode> modesSeen;
    // The driver runs with the loop already in modal-panel mode; stopModal ends the run and sets
    // its answer.
    loop.setModalDriver([&](RunLoop& l) {
        modesSeen.push_back(l.currentMode());
        l.advanceBy(5.0);
        l.stopModal(1000);
    });

    EXPECT_EQ(loop.runModal(), 1000);
    EXPECT_EQ(modesSeen, std::vector<RunLoopMode>{RunLoopMode::ModalPanel});
    EXPECT_EQ(fired, (std::vector<std::string>{"modal", "common"}));
    EXPECT_FALSE(loop.isModalRunning());
    EXPECT_EQ(loop.currentMode(), RunLoopMode::Default);

    // The default timer waited through the modal run and fires now, while the tracking timer still
    // does not.
    loop.runUntilIdle();
    EXPECT_EQ(fired, (std::vector<std::string>{"modal", "common", "default"}));
}

TEST_F(RunLoopTest, ModalResponses) {
    EXPECT_EQ(loop.runModal([](RunLoop& l) { l.stopModal(); }), kModalResponseStop);
    EXPECT_EQ(loop.runModal([](RunLoop& l) { l.abortModal(); }), kModalResponseAbort);
    EXPECT_EQ(loop.runModal([](RunLoop& l) { l.stopModal(1001); }), 1001);

    // Outside a modal run stop and abort are harmless and leave no trace.
    loop.abortModal();
    loop.stopModal(5);
    EXPECT_EQ(loop.runModal([](RunLoop& l) { l.stopModal(1002); }), 1002);
}

TEST_F(RunLoopTest, ModalRunInVirtualTimeNeverHangs) {
    // No driver: what is due runs, then the run gives up with the abort response.
    bool modalTimerFired = false;
    loop.scheduleTimer(0.0, false, [&](Timer&) { modalTimerFired = true; }, {}, RunLoopMode::ModalPanel);
    // The zero-interval modal timer is already due, so it fires before the run gives up.
    EXPECT_EQ(loop.runModal(), kModalResponseAbort);
    EXPECT_TRUE(modalTimerFired);

    // A driver that does nothing at all.
    int rounds = 0;
    EXPECT_EQ(loop.runModal([&](RunLoop&) { ++rounds; }), kModalResponseAbort);
    // A driver that neither advances time nor stops is called exactly kModalIdleRounds times
    // before the abort.
    EXPECT_EQ(rounds, RunLoop::kModalIdleRounds);
}

TEST_F(RunLoopTest, AModalPanelTimerCanEndTheRunWhileTimePasses) {
    // An alert that dismisses itself: checked every 60 s in modal-panel mode.
    int checks = 0;
    // Checks come at 60, 120 and 180 seconds; the third stops the run with 7.
    Ref<Timer> check = loop.scheduleTimer(60.0, true, [&](Timer&) {
        if (++checks == 3) {
            loop.stopModal(7);
        }
    }, {}, RunLoopMode::ModalPanel);
    int rounds = 0;
    EXPECT_EQ(loop.runModal([&](RunLoop& l) {
                  ++rounds;
                  l.advanceBy(10.0);
              }),
              7);
    // Each round advances 10 seconds, so 180 seconds take 18 rounds.
    EXPECT_EQ(elapsed(), 180.0);
    EXPECT_EQ(rounds, 18);
}

TEST_F(RunLoopTest, NestedModalRunsEndInnermostFirst) {
    std::vector<int64_t> inner;
    const int64_t outer = loop.runModal([&](RunLoop& l) {
        // modalDepth counts the modal runs in progress.
        EXPECT_EQ(l.modalDepth(), 1u);
        inner.push_back(l.runModal([](RunLoop& l2) {
            EXPECT_EQ(l2.modalDepth(), 2u);
            l2.stopModal(1);
        }));
        // Reached only after the inner run has returned, so each stop applies to the innermost
        // run.
        l.stopModal(2);
    });
    EXPECT_EQ(inner, std::vector<int64_t>{1});
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(loop.modalDepth(), 0u);
}

TEST_F(RunLoopTest, ModalRunInsideATimerActionLetsTimePassWithoutRefiringThatTimer) {
    std::vector<std::string> events;
    loop.scheduleTimer(1.0, true, [&](Timer&) { events.push_back("tick@" + std::to_string(int(elapsed()))); },
                       {}, RunLoopModes::Common);
    loop.scheduleTimer(2.5, true, [&](Timer&) {
        events.push_back("alert@" + std::to_string(int(elapsed())));
        const int64_t answer = loop.runModal([&](RunLoop& l) {
            l.advanceBy(2.0);
            l.stopModal(1000);
        });
        events.push_back("answer " + std::to_string(answer));
    }, {}, RunLoopModes::Common);

    // Trace: ticks fire at 1 and 2. The alert at 2.5 records 2 and opens a modal run that moves
    // time to 4.5, during which the common-mode tick fires at 3 and 4. The answer is recorded
    // last, and the outer advanceBy(3.0) leaves time at 4.5.
    loop.advanceBy(3.0);
    const std::vector<std::string> expected{"tick@1", "tick@2", "alert@2", "tick@3", "tick@4", "answer 1000"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(elapsed(), 4.5);
}

TEST_F(RunLoopTest, DelayedSendsRunInDefaultModeAndCanBeCancelled) {
    std::vector<std::string> ran;
    // Delayed sends fire only in default mode, which the tracking scope below shows.
    loop.performAfterDelay(1.0, [&] { ran.push_back("kept"); });
    const uint64_t cancelled = loop.performAfterDelay(0.5, [&] { ran.push_back("cancelled"); });
    // Cancelling answers true once; after that the id is unknown.
    EXPECT_TRUE(loop.cancelPerform(cancelled));
    EXPECT_FALSE(loop.cancelPerform(cancelled));

    {
        RunLoop::ModeScope tracking(loop, RunLoopMode::EventTracking);
        loop.advanceBy(2.0);
        EXPECT_TRUE(ran.empty()) << "waits while a menu is tracked";
    }
    loop.runUntilIdle();
    EXPECT_EQ(ran, std::vector<std::string>{"kept"});
    // Neither the fired send nor the cancelled one leaves a timer behind.
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(RunLoopTest, PostedWorkRunsInOrderInEveryModeUnlessGivenModes) {
    std::vector<std::string> ran;
    // pushMode returns a token that popMode takes to undo this push.
    const uint64_t tracking = loop.pushMode(RunLoopMode::EventTracking);
    loop.post([&] { ran.push_back("a"); });
    // Given modes, a post waits for them: this one runs only after the tracking mode is popped.
    loop.post([&] { ran.push_back("default only"); }, RunLoopMode::Default);
    loop.post([&] {
        ran.push_back("b");
        loop.post([&] { ran.push_back("posted from a task"); });
    });
    loop.runUntilIdle();
    // Work posted by a running task runs within the same runUntilIdle, after the work already
    // queued.
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "posted from a task"}));
    loop.popMode(tracking);
    loop.runUntilIdle();
    EXPECT_EQ(ran.back(), "default only");
}

TEST(RunLoopRealTimeTest, PostFromOtherThreadsWakesTheRunningLoopInOrder) {
    RealClock clock;
    RunLoop loop{clock};
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::vector<int>> received(kThreads);
    // total is touched only by tasks on the loop's thread, so it needs no atomic.
    int total = 0;
    std::atomic<bool> started{false};

    // A far timer must not keep the sleeping loop from seeing the posts.
    loop.scheduleTimer(3600.0, false, [](Timer&) {});
    // started turns true only once run() is processing work, so the threads post to a running
    // loop.
    loop.post([&] { started = true; });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!started) {
                std::this_thread::yield();
            }
            for (int i = 0; i < kPerThread; ++i) {
                // Each thread posts its indices in order; the checks below require each thread's
                // own order to be kept.
                loop.post([&, t, i] {
                    received[t].push_back(i);
                    if (++total == kThreads * kPerThread) {
                        loop.stop();
                    }
                });
            }
        });
    }
    loop.run();
    for (auto& thread : threads) {
        thread.join();
    }
    ASSERT_EQ(total, kThreads * kPerThread);
    for (const auto& list : received) {
        ASSERT_EQ(list.size(), size_t(kPerThread));
        for (int i = 0; i < kPerThread; ++i) {
            ASSERT_EQ(list[i], i);
        }
    }
}

TEST(RunLoopRealTimeTest, RequestStopFromAnotherThreadEndsRunAndAbortsAModalRun) {
    RealClock clock;
    RunLoop loop{clock};
    int64_t modalAnswer = 0;
    // The modal run started in posted work is still going when the other thread asks to stop.
    // requestStop ends it with the abort response and then ends run().
    loop.post([&] { modalAnswer = loop.runModal(); });
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.requestStop();
    });
    loop.run();
    stopper.join();
    EXPECT_EQ(modalAnswer, kModalResponseAbort);
}

TEST(RunLoopRealTimeTest, RealTimersFire) {
    RealClock clock;
    RunLoop loop{clock};
    int ticks = 0;
    const double begin = clock.monotonic();
    // Repeats every 10 ms; the third tick invalidates the timer and stops the loop, so at least 30
    // ms have passed.
    loop.scheduleTimer(0.01, true, [&](Timer& timer) {
        if (++ticks == 3) {
            timer.invalidate();
            loop.stop();
        }
    });
    loop.run();
    EXPECT_EQ(ticks, 3);
    EXPECT_GE(clock.monotonic() - begin, 0.03);
}

// Sleeps on the loop's wake-up descriptor alone and notes how often the loop
// slept with it already readable (someone woke the loop), and what watch
// changes it was told.
class RecordingWaiter final : public RunLoopWaiter {
public:
    // Polls once without waiting to see whether the wake descriptor is already readable, counting
    // that as a wake-up given before sleeping. Otherwise it sleeps up to timeoutMs, and it answers
    // whether the descriptor became readable.
    bool wait(int wakeFd, int timeoutMs) override {
        pollfd entry{wakeFd, POLLIN, 0};
        if (poll(&entry, 1, 0) > 0) {
            ++wokenBeforeSleeping;
            return true;
        }
        return poll(&entry, 1, timeoutMs) > 0;
    }
    // Watches are ignored except that changeWatch records the events it is told.
    void watch(uint64_t, int, short, Ready) override {}
    void changeWatch(uint64_t, short events) override { told.push_back(events); }
    void unwatch(uint64_t) override {}

    int wokenBeforeSleeping = 0;
    std::vector<short> told;
};

// Puts a recording waiter on the loop, which owns it.
RecordingWaiter& recordWaits(RunLoop& loop) {
    auto owned = std::make_unique<RecordingWaiter>();
    RecordingWaiter& waiter = *owned;
    loop.setWaiter(std::move(owned));
    return waiter;
}

// A tick's work posts more work (a presenter's sync, a bus message): it runs
// before the loop sleeps, and no wake-up is spent on it.
TEST(RunLoopRealTimeTest, WorkTheLoopsOwnTicksPostRunsInTheSamePassWithoutWakingIt) {
    RealClock clock;
    RunLoop loop{clock};
    RecordingWaiter& waiter = recordWaits(loop);
    int ticks = 0;
    std::vector<int> ranAfterTick;
    loop.scheduleTimer(0.05, true, [&](Timer& timer) {
        const int tick = ++ticks;
        // Two levels of posting from a tick; the inner task must still run in the same pass.
        loop.post([&, tick] {
            loop.post([&, tick] { ranAfterTick.push_back(tick); });
        });
        if (tick == 4) {
            timer.invalidate();
            loop.stop();
        }
    });
    loop.scheduleTimer(10.0, false, [&](Timer&) { loop.stop(); });  // bound, whatever goes wrong
    loop.run();
    ASSERT_EQ(ticks, 4);
    EXPECT_EQ(ranAfterTick, (std::vector<int>{1, 2, 3}));  // the fourth pass was cut short by the stop
    // Zero means posts made on the loop's thread never left the wake descriptor readable before a
    // sleep.
    EXPECT_EQ(waiter.wokenBeforeSleeping, 0);

    // Another thread's post still wakes the sleeping loop.
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        loop.post([&] { loop.stop(); });
    });
    loop.scheduleTimer(10.0, false, [&](Timer&) { loop.stop(); });
    const double begin = clock.monotonic();
    loop.run();
    poster.join();
    // Well under the 10-second bound timer, so the post woke the sleeping loop.
    EXPECT_LT(clock.monotonic() - begin, 5.0);
}

// Telling a waiter of a watch wakes its loop: it hears only of real changes.
TEST(RunLoopRealTimeTest, AWaiterIsToldOfAWatchsEventsOnlyWhenTheyChange) {
    RealClock clock;
    RunLoop loop{clock};
    RecordingWaiter& waiter = recordWaits(loop);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The watch starts with POLLIN; the waiter's watch call records nothing.
    const uint64_t id = loop.watch(fds[0], POLLIN, [](short) {});
    loop.changeWatch(id, POLLIN);
    loop.changeWatch(id, POLLIN | POLLOUT);
    loop.changeWatch(id, POLLIN | POLLOUT);
    loop.changeWatch(id, POLLIN);
    // Only the two real changes reach the waiter, POLLIN to POLLIN|POLLOUT and back; repeats of
    // the current events are dropped.
    EXPECT_EQ(waiter.told, (std::vector<short>{POLLIN | POLLOUT, POLLIN}));
    // The watch is removed before its descriptor is closed.
    loop.unwatch(id);
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace platform
