// Descriptors watched by the run loop, the same over its three ways of
// waiting: its own poll, GLib's main context, and virtual time (where each
// pass looks at the descriptors without waiting). Real-time waits are bounded.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/glib/GLibRunLoopWaiter.h"

namespace {

using platform::RunLoop;

enum class Waiter { Poll, GLib, Virtual };

// A pipe made close-on-exec and non-blocking: the reader end is what the tests watch, and closing
// the writer end is how they cause a hang-up.
struct Pipe {
    Pipe() {
        EXPECT_EQ(pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK), 0);
    }
    ~Pipe() {
        closeWriter();
        close(fds[0]);
    }
    int reader() const { return fds[0]; }
    int writer() const { return fds[1]; }
    void put() const { EXPECT_EQ(write(fds[1], "x", 1), 1); }
    // Everything queued, as a handler must read it.
    int drain() const {
        char buffer[64];
        int total = 0;
        // Stops on 0 (writer closed, end of file) or -1 (nothing left, since O_NONBLOCK makes an
        // empty read fail instead of block); without O_NONBLOCK this loop would hang on an empty
        // pipe.
        for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
            total += static_cast<int>(got);
        }
        return total;
    }
    void closeWriter() {
        // -1 marks the writer as closed, so the destructor does not close it a second time after a
        // test has already called closeWriter.
        if (fds[1] >= 0) {
            close(fds[1]);
            fds[1] = -1;
        }
    }
    std::array<int, 2> fds{-1, -1};
};

class RunLoopWatch : public ::testing::TestWithParam<Waiter> {
protected:
    // Poll and Virtual keep the loop's own waiter; only the GLib case installs another before any
    // watch is made.
    RunLoopWatch() {
        if (GetParam() == Waiter::GLib) {
            loop->setWaiter(std::make_unique<platform::host::GLibRunLoopWaiter>());
        }
    }

    // Runs the loop until the condition holds (at most two seconds of real time).
    void runUntil(const std::function<bool()>& done) {
        // Under virtual time, runUntilIdle runs passes until nothing is pending, so the condition
        // is never checked; the EXPECTs after the call judge the result.
        if (GetParam() == Waiter::Virtual) {
            loop->runUntilIdle();
            return;
        }
        // Real time runs slices of 0.01 s (about 200 at most), so a condition that never comes
        // true makes the following EXPECT fail instead of hanging the test.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            loop->runFor(0.01);
        }
    }
    // Lets the loop run a while with nothing expected to happen.
    void settle() {
        if (GetParam() == Waiter::Virtual) {
            loop->advanceBy(1.0);
        } else {
            loop->runFor(0.05);
        }
    }

    // The clocks and the log are declared before loop, so they are built before it and destroyed
    // after it; the loop keeps using only the clock the parameter picks.
    platform::VirtualClock virtualClock;
    platform::RealClock realClock;
    platform::Log log{platform::Log::Sink::Capture};
    std::unique_ptr<RunLoop> loop = std::make_unique<RunLoop>(
        GetParam() == Waiter::Virtual ? static_cast<platform::Clock&>(virtualClock) : realClock, log);
};

TEST_P(RunLoopWatch, AReadableDescriptorRunsItsHandlerOncePerReadinessUntilItHangsUp) {
    Pipe pipe;
    int runs = 0, bytes = 0;
    short lastEvents = 0;
    // Declared before watch() so the handler, capturing by reference, sees the id once watch
    // returns it.
    uint64_t id = 0;
    id = loop->watch(pipe.reader(), POLLIN, [&](short revents) {
        ++runs;
        lastEvents = revents;
        bytes += pipe.drain();
        // A hang-up keeps being reported after the pipe is empty, so the handler unwatches here;
        // otherwise it would run on every pass.
        if ((revents & POLLHUP) != 0) {
            loop->unwatch(id);
        }
    });
    EXPECT_NE(id, 0U);
    settle();
    EXPECT_EQ(runs, 0);

    // Two bytes are written before the loop runs: one readiness, one run, and that run drains
    // both, so runs is 1 and bytes is 2.
    pipe.put();
    pipe.put();
    runUntil([&] { return runs == 1; });
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(bytes, 2);

    pipe.put();
    runUntil([&] { return runs == 2; });
    EXPECT_EQ(runs, 2);

    // With the writer closed, the reader reports POLLHUP; the third run sees it and unwatches,
    // leaving watchCount at 0.
    pipe.closeWriter();
    runUntil([&] { return runs == 3; });
    settle();
    EXPECT_EQ(runs, 3);
    EXPECT_NE(lastEvents & POLLHUP, 0);
    EXPECT_EQ(loop->watchCount(), 0U);
}

TEST_P(RunLoopWatch, ChangingTheEventsStartsAndStopsTheHandler) {
    Pipe pipe;
    int runs = 0;
    uint64_t id = 0;
    // Events 0 keeps the watch registered while asking for nothing. A pipe's writer is always
    // writable, so the handler sets the events back to 0 to stop being run on every pass.
    id = loop->watch(pipe.writer(), 0, [&](short revents) {
        ++runs;
        EXPECT_NE(revents & POLLOUT, 0);
        loop->changeWatch(id, 0);  // the output went: nothing more to write
    });
    settle();
    EXPECT_EQ(runs, 0) << "a writable pipe is not asked about";

    loop->changeWatch(id, POLLOUT);
    runUntil([&] { return runs == 1; });
    settle();
    EXPECT_EQ(runs, 1);
    loop->unwatch(id);
}

TEST_P(RunLoopWatch, AHandlerThatUnwatchesItselfIsNotRunAgainThoughTheDescriptorStaysReady) {
    Pipe pipe;
    int runs = 0, othersRuns = 0;
    uint64_t id = 0;
    id = loop->watch(pipe.reader(), POLLIN, [&](short) {
        ++runs;
        loop->unwatch(id);
        // The second unwatch of the same id must be ignored.
        loop->unwatch(id);  // harmless twice
    });
    Pipe other;
    // A second watch that still has to run, showing that the self-unwatch removed only its own id.
    const uint64_t otherId = loop->watch(other.reader(), POLLIN, [&](short) { othersRuns += other.drain(); });
    pipe.put();
    runUntil([&] { return runs == 1; });
    settle();
    EXPECT_EQ(runs, 1);

    other.put();
    runUntil([&] { return othersRuns == 1; });
    EXPECT_EQ(othersRuns, 1) << "the other watch goes on";
    loop->unwatch(otherId);
    EXPECT_EQ(loop->watchCount(), 0U);
}

TEST_P(RunLoopWatch, HandlersRunInsideANestedModalRun) {
    Pipe pipe;
    std::vector<platform::RunLoopMode> modes;
    loop->watch(pipe.reader(), POLLIN, [&](short) {
        pipe.drain();
        modes.push_back(loop->currentMode());
        loop->stopModal(5);
    });
    // Both timers are in ModalPanel mode, so they fire only inside the modal run: one writes the
    // byte after 0.01 s, the other aborts after 3 s if stopModal is never reached.
    loop->scheduleTimer(0.01, false, [&](platform::Timer&) { pipe.put(); }, {}, platform::RunLoopMode::ModalPanel);
    // A stop timer: whatever goes wrong, the run ends.
    loop->scheduleTimer(3.0, false, [&](platform::Timer&) { loop->abortModal(); }, {},
                        platform::RunLoopMode::ModalPanel);
    int64_t response = 0;
    // performAfterDelay starts runModal from inside a pass of the loop; stopModal(5) in the watch
    // handler makes runModal return 5.
    loop->performAfterDelay(0.0, [&] { response = loop->runModal([](RunLoop& l) { l.advanceBy(0.01); }); });
    runUntil([&] { return response != 0; });
    EXPECT_EQ(response, 5);
    EXPECT_EQ(modes, std::vector<platform::RunLoopMode>{platform::RunLoopMode::ModalPanel});
}

TEST_P(RunLoopWatch, ManyWatchesRunOnlyTheReadyOnes) {
    // Every third pipe (0, 3, …, 57) gets a byte, so 20 handler runs are expected and the other 40
    // watches must stay quiet.
    constexpr int kCount = 60;
    std::vector<std::unique_ptr<Pipe>> pipes;
    std::vector<int> runs(kCount, 0);
    for (int i = 0; i < kCount; ++i) {
        // Held through unique_ptr because Pipe has no move: a copied Pipe would close the same
        // descriptors twice when the vector grows.
        pipes.push_back(std::make_unique<Pipe>());
        loop->watch(pipes[i]->reader(), POLLIN, [&, i](short) {
            ++runs[i];
            pipes[i]->drain();
        });
    }
    int expected = 0;
    for (int i = 0; i < kCount; i += 3) {
        pipes[i]->put();
        ++expected;
    }
    const auto total = [&] {
        int sum = 0;
        for (int r : runs) sum += r;
        return sum;
    };
    runUntil([&] { return total() == expected; });
    settle();
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(runs[i], i % 3 == 0 ? 1 : 0) << "watch " << i;
    }
}

// A handler that runs a modal run (an alert asked from a bus request): the
// other watches are served inside it, the running one is not run again though
// its descriptor stays ready, and the loop does not spin on it meanwhile.
TEST_P(RunLoopWatch, ANestedRunInsideAHandlerServesTheOtherWatchesButNotThatOne) {
    Pipe asking, answer;
    int askingRuns = 0, answerRuns = 0;
    int64_t response = 0;
    loop->watch(asking.reader(), POLLIN, [&](short) {
        ++askingRuns;
        // The answer comes 0.05 s into the nested run. asking is drained only after runModal
        // returns, so its descriptor stays readable during the run, yet askingRuns must stay 1.
        loop->scheduleTimer(0.05, false, [&](platform::Timer&) { answer.put(); }, {},
                            platform::RunLoopMode::ModalPanel);
        loop->scheduleTimer(3.0, false, [&](platform::Timer&) { loop->abortModal(); }, {},
                            platform::RunLoopMode::ModalPanel);
        response = loop->runModal([](RunLoop& l) { l.advanceBy(0.01); });
        asking.drain();
    });
    loop->watch(answer.reader(), POLLIN, [&](short) {
        ++answerRuns;
        answer.drain();
        loop->stopModal(9);
    });
    asking.put();
    runUntil([&] { return response != 0; });
    settle();
    EXPECT_EQ(response, 9) << "the other watch ran inside the nested run";
    EXPECT_EQ(askingRuns, 1);
    EXPECT_EQ(answerRuns, 1);
}

// Descriptors a waiter may not be able to poll as the others: a regular file
// (always ready), and one descriptor watched under two ids.
TEST_P(RunLoopWatch, ARegularFileAndADescriptorWatchedTwiceRunTheirHandlers) {
    // mkstemp fills in the XXXXXX; unlinking at once removes the name, and the open descriptor
    // stays valid until close.
    char path[] = "/tmp/korv-watched-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    unlink(path);
    int fileRuns = 0;
    uint64_t fileId = 0;
    // A regular file always polls readable, so the handler unwatches itself to run exactly once.
    fileId = loop->watch(file, POLLIN, [&](short revents) {
        ++fileRuns;
        EXPECT_NE(revents & POLLIN, 0);
        loop->unwatch(fileId);
    });
    Pipe pipe;
    int firstRuns = 0, secondRuns = 0;
    std::array<uint64_t, 2> ids{};
    // Two ids on one reader; neither handler drains, so the byte stays and both must see
    // readiness; each unwatches only its own id.
    ids[0] = loop->watch(pipe.reader(), POLLIN, [&](short) {
        ++firstRuns;
        loop->unwatch(ids[0]);
    });
    ids[1] = loop->watch(pipe.reader(), POLLIN, [&](short) {
        ++secondRuns;
        loop->unwatch(ids[1]);
    });
    pipe.put();
    runUntil([&] { return fileRuns == 1 && firstRuns == 1 && secondRuns == 1; });
    settle();
    EXPECT_EQ(fileRuns, 1);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
    EXPECT_EQ(loop->watchCount(), 0U);
    close(file);
}

INSTANTIATE_TEST_SUITE_P(Waiters, RunLoopWatch, ::testing::Values(Waiter::Poll, Waiter::GLib, Waiter::Virtual),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Waiter::Poll: return "OwnPoll";
                                 case Waiter::GLib: return "GLib";
                                 case Waiter::Virtual: return "VirtualTime";
                             }
                             // Reached only for a value outside the enum; every case above
                             // returns.
                             return "";
                         });

// The front end sets its waiter after the platform's hosts have begun to
// watch; when it ends, the loop's own poll takes the watches back.
TEST(RunLoopWatchWaiters, WatchesMoveWhenTheWaiterChanges) {
    platform::RealClock clock;
    RunLoop loop{clock};
    Pipe pipe;
    int runs = 0;
    loop.watch(pipe.reader(), POLLIN, [&](short) { runs += pipe.drain(); });
    const auto runUntil = [&](int wanted) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (runs < wanted && std::chrono::steady_clock::now() < limit) {
            loop.runFor(0.01);
        }
    };
    // The watch was made under the loop's own poll; setting the waiter must carry it over.
    loop.setWaiter(std::make_unique<platform::host::GLibRunLoopWaiter>());
    pipe.put();
    runUntil(1);
    EXPECT_EQ(runs, 1);
    // nullptr hands the watches back to the loop's own poll.
    loop.setWaiter(nullptr);
    pipe.put();
    runUntil(2);
    EXPECT_EQ(runs, 2);
    // The check is on GLib's default main context.
    EXPECT_EQ(g_main_context_pending(nullptr), FALSE) << "no source of the GLib waiter is left";
}

}  // namespace
