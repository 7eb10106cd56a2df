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

TEST_F(GLibLoop, ARequestToStopFromAnotherThreadEndsTheRunWhileGLibIsIdle) {
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        loop.requestStop();
    });
    const auto started = std::chrono::steady_clock::now();
    loop.run();
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

}  // namespace
