// The run loop waiting in GLib's default main context: GLib sources run while
// the loop sleeps, in nested modal runs too, and the loop's own timers and
// posts still wake it. Real time, every wait bounded by a stop timer.

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/glib/GLibRunLoopWaiter.h"

namespace {

using platform::RunLoop;

struct GLibLoop : ::testing::Test {
    GLibLoop() {
        loop.setWaiter(std::make_unique<platform::host::GLibRunLoopWaiter>());
        // Whatever goes wrong, run() ends.
        loop.scheduleTimer(5.0, false, [this](platform::Timer&) { loop.stop(); }, {},
                           platform::RunLoopModes::Common);
    }

    // A GLib timeout that runs the task once.
    static void afterMs(guint ms, std::function<void()> task) {
        auto* held = new std::function<void()>(std::move(task));
        g_timeout_add_full(
            G_PRIORITY_DEFAULT, ms,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            held, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    }

    platform::RealClock clock;
    RunLoop loop{clock};
};

TEST_F(GLibLoop, GLibSourcesAndTheLoopsOwnTimersAndPostsAllRun) {
    std::vector<std::string> order;
    loop.scheduleTimer(0.02, false, [&](platform::Timer&) { order.push_back("timer"); });
    afterMs(60, [&] { order.push_back("glib"); });
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        loop.post([&] {
            order.push_back("posted");
            loop.stop();
        });
    });
    loop.run();
    poster.join();
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "glib", "posted"}));
}

TEST_F(GLibLoop, AGLibSourceEndsAModalRunAndCanRunOneOfItsOwn) {
    int64_t innerResponse = 0;
    afterMs(10, [&] {
        // Inside a dispatch: the nested run waits in the same context.
        afterMs(30, [&] { loop.stopModal(3); });
        innerResponse = loop.runModal();
        afterMs(10, [&] { loop.stopModal(7); });
    });
    EXPECT_EQ(loop.runModal(), 7);
    EXPECT_EQ(innerResponse, 3);
}

// A menu tracked, then an alert's modal run, both begun from GLib sources (a
// panel's request, a click in a window): the common modes' timer ticks all
// along, the default mode's waits until both are over, as on the loop's own poll.
TEST_F(GLibLoop, CommonTimersTickWhileAMenuIsTrackedAndInANestedModalRun) {
    int commonDuringMenu = 0, commonDuringModal = 0, defaultDuringEither = 0;
    bool menuOpen = false, modalOpen = false;
    loop.scheduleTimer(0.02, true, [&](platform::Timer&) {
        commonDuringMenu += menuOpen;
        commonDuringModal += modalOpen;
    }, {}, platform::RunLoopModes::Common);
    loop.scheduleTimer(0.02, true, [&](platform::Timer&) { defaultDuringEither += menuOpen || modalOpen; });
    afterMs(10, [&] {
        loop.pushMode(platform::RunLoopMode::EventTracking);
        menuOpen = true;
        afterMs(200, [&] {
            loop.popMode();
            menuOpen = false;
            afterMs(10, [&] {
                afterMs(200, [&] { loop.stopModal(1); });
                modalOpen = true;
                loop.runModal();
                modalOpen = false;
                afterMs(50, [&] { loop.stop(); });
            });
        });
    });
    loop.run();
    EXPECT_GE(commonDuringMenu, 5);
    EXPECT_GE(commonDuringModal, 5);
    EXPECT_EQ(defaultDuringEither, 0);
}

TEST_F(GLibLoop, ARequestToStopFromAnotherThreadEndsTheRunWhileGLibIsIdle) {
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        loop.requestStop();
    });
    const auto started = std::chrono::steady_clock::now();
    loop.run();
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

// Work a GLib source posts while the loop sleeps (a window's click, a
// descriptor's data) wakes it at once, also when the source ran inside the
// loop's own pass: only the loop's own work is run without a wake-up.
TEST_F(GLibLoop, WorkPostedByAGLibSourceWakesTheSleepingLoop) {
    double ranAfter = -1.0;
    const double begin = clock.monotonic();
    loop.post([&] {
        afterMs(50, [&] {
            loop.post([&] {
                ranAfter = clock.monotonic() - begin;
                loop.stop();
            });
        });
    });
    loop.run();
    // Not woken, it would have slept until the five-second stop.
    EXPECT_GE(ranAfter, 0.0);
    EXPECT_LT(ranAfter, 2.5);
}

}  // namespace
