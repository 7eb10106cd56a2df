// The run loop waiting in GLib's default main context: GLib sources run while
// the loop sleeps, in nested modal runs too, and the loop's own timers and
// posts still wake it. Real time, every wait bounded by a stop timer.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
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
        const uint64_t tracking = loop.pushMode(platform::RunLoopMode::EventTracking);
        menuOpen = true;
        afterMs(200, [&, tracking] {
            loop.popMode(tracking);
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

// The descriptors GLib polls on each pass of the context.
int polledDescriptors() {
    GMainContext* context = g_main_context_default();
    EXPECT_TRUE(g_main_context_acquire(context));
    gint priority = 0, timeout = -1;
    g_main_context_prepare(context, &priority);
    std::array<GPollFD, 64> fds{};
    const gint count = g_main_context_query(context, G_MAXINT, &timeout, fds.data(), static_cast<gint>(fds.size()));
    g_main_context_check(context, priority, fds.data(), std::min<gint>(count, static_cast<gint>(fds.size())));
    g_main_context_release(context);
    return count;
}

// A source that only counts the context's passes.
struct PassCounter {
    PassCounter() {
        static GSourceFuncs funcs = {[](GSource* source, gint* timeout) -> gboolean {
                                         ++reinterpret_cast<Counting*>(source)->passes;
                                         *timeout = -1;
                                         return FALSE;
                                     },
                                     nullptr, [](GSource*, GSourceFunc, gpointer) -> gboolean { return TRUE; },
                                     nullptr, nullptr, nullptr};
        source = g_source_new(&funcs, sizeof(Counting));
        g_source_attach(source, nullptr);
    }
    ~PassCounter() {
        g_source_destroy(source);
        g_source_unref(source);
    }
    int passes() const { return reinterpret_cast<Counting*>(source)->passes; }
    struct Counting {
        GSource source;
        int passes;
    };
    GSource* source;
};

// The program watches a dozen descriptors (buses, watchers, its timers) and
// GLib polls the context several times each second a window counts: the
// watches are polled as one descriptor, however many there are.
TEST_F(GLibLoop, WatchedDescriptorsArePolledAsOne) {
    const int alone = polledDescriptors();
    std::array<std::array<int, 2>, 8> pipes{};
    for (auto& ends : pipes) {
        ASSERT_EQ(pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK), 0);
        loop.watch(ends[0], POLLIN, [](short) {});
    }
    EXPECT_EQ(polledDescriptors(), alone);
    for (const auto& ends : pipes) {
        close(ends[0]);
        close(ends[1]);
    }
}

// A descriptor closed before its unwatch while a duplicate keeps it open (a
// child's copy, a dup): when it becomes ready, the loop neither runs the
// ended watch nor spins on it.
TEST_F(GLibLoop, ADescriptorClosedBeforeItsUnwatchLeavesTheLoopQuiet) {
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK), 0);
    const int kept = dup(ends[0]);
    int runs = 0;
    const uint64_t id = loop.watch(ends[0], POLLIN, [&](short) { ++runs; });
    close(ends[0]);
    loop.unwatch(id);
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    PassCounter counter;
    loop.runFor(0.2);
    EXPECT_EQ(runs, 0);
    // Waiting, a handful of passes; spinning, thousands.
    EXPECT_LT(counter.passes(), 100);
    close(kept);
    close(ends[1]);
}

}  // namespace
