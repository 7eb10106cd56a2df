// Serial queues on their own threads and inotify folder watches (read by a
// real-time run loop), with real threads and a real temporary folder; waits
// are bounded and run the loop.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/HostBackgroundWork.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using namespace std::chrono_literals;
using platform::FolderEventMask;

// Every run loop in this file shares this clock, so loop time follows the wall clock and the
// bounded waits below are real durations.
platform::RealClock realClock;

// Runs the loop until the condition holds, for up to five seconds.
bool eventually(platform::RunLoop& loop, const std::function<bool()>& condition) {
    // The deadline is read from the steady clock rather than the loop's clock, so the five-second
    // bound holds however the loop keeps its own time.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        // Runs the loop in 5 ms slices, so events the loop reads, such as folder-watch reads, can
        // reach their handlers between checks.
        loop.runFor(0.005);
    }
    // One last check after the deadline, so a condition that became true during the final slice
    // still counts as met.
    return condition();
}


// What a watch's handlers saw, read from the test thread.
struct Seen {
    // Guards the two vectors and the cancel count. Handlers write them on the queue's thread while
    // the test reads them on its own.
    std::mutex mutex;
    std::vector<FolderEventMask> events;
    std::vector<std::thread::id> threads;
    int cancels = 0;

    // ORs every recorded mask together, so a test checks which kinds of event arrived however they
    // were split across calls. With nothing recorded it gives 0.
    FolderEventMask all() {
        std::lock_guard lock(mutex);
        FolderEventMask mask = 0;
        for (const auto one : events) mask |= one;
        return mask;
    }
    // Clears only the events. Threads and cancels keep their values, so cancels counts over the
    // whole test.
    void clear() {
        std::lock_guard lock(mutex);
        events.clear();
    }
};

TEST(HostBackgroundWorkTest, AQueueRunsItsTasksOneAtATimeInOrderOffTheCallingThread) {
    platform::RunLoop loop{realClock};
    platform::host::HostBackgroundWork work{loop};
    auto queue = work.makeSerialQueue();
    std::vector<int> order;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> onCaller{false};
    const auto caller = std::this_thread::get_id();
    // Two hundred tasks, each capturing its own index, give the queue many chances to overlap or
    // reorder them if it could.
    for (int i = 0; i < 200; ++i) {
        queue->async([&, i] {
            // fetch_add returns the count from before this task entered, so any non-zero value
            // means another task was still running.
            if (inside.fetch_add(1) != 0) overlapped = true;
            if (std::this_thread::get_id() == caller) onCaller = true;
            // A plain vector written on the queue's thread. It is read only after waitUntilIdle
            // returns.
            order.push_back(i);
            inside.fetch_sub(1);
        });
    }
    queue->waitUntilIdle();
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(onCaller);

    // A queue that goes runs what is still queued, then its thread ends.
    std::atomic<int> ran{0};
    for (int i = 0; i < 5; ++i) {
        queue->async([&] {
            std::this_thread::sleep_for(2ms);
            ++ran;
        });
    }
    // Dropping the queue handle must run the five pending tasks before it returns, so ran is
    // checked at once with no wait. Each task sleeps 2 ms, so some are still queued when the reset
    // starts.
    queue.reset();
    EXPECT_EQ(ran, 5);
}

TEST(HostBackgroundWorkTest, AFolderWatchReportsEntryChangesOnItsQueueUntilCancelled) {
    TemporaryFolder folder;
    platform::RunLoop loop{realClock};
    platform::host::HostBackgroundWork work{loop};
    auto queue = work.makeSerialQueue();
    // A negative value means the folder could not be opened. The watch reads this descriptor, and
    // the cancel handler closes it.
    const int descriptor = platform::openFolderForWatching(folder.path());
    ASSERT_GE(descriptor, 0);
    auto watch = work.makeFolderWatch(descriptor, 0x67, queue);
    ASSERT_TRUE(watch);

    Seen seen;
    watch->setEventHandler([&](FolderEventMask events) {
        std::lock_guard lock(seen.mutex);
        seen.events.push_back(events);
        seen.threads.push_back(std::this_thread::get_id());
    });
    // The descriptor is closed in the cancel handler, so it stays open for as long as the watch
    // may read it. The count shows that the handler runs once even though cancel is called twice.
    watch->setCancelHandler([&] {
        platform::closeFolderDescriptor(descriptor);
        std::lock_guard lock(seen.mutex);
        ++seen.cancels;
    });

    // Nothing is reported before the watch is resumed.
    std::ofstream(folder.path() / "early.txt") << "x";
    // The loop runs and the queue drains before the check, so any event that would have been
    // delivered has had time to land in seen.
    loop.runFor(0.05);
    queue->waitUntilIdle();
    EXPECT_EQ(seen.all(), 0u);

    watch->resume();
    std::ofstream(folder.path() / "ProcessList.txt") << "Finder\n";
    // A new file written into the folder must come as exactly write plus extend, combined over
    // however many handler calls delivered them.
    EXPECT_TRUE(eventually(loop, [&] { return seen.all() == (platform::kFolderEventWrite | platform::kFolderEventExtend); }));
    {
        std::lock_guard lock(seen.mutex);
        EXPECT_NE(seen.threads.front(), std::this_thread::get_id());
    }

    // A file linked into place comes as a new entry too.
    seen.clear();
    ASSERT_TRUE(linkIntoPlace(folder.path() / "ProcessList.new", "Finder\n"));
    EXPECT_TRUE(eventually(loop, [&] { return seen.all() == (platform::kFolderEventWrite | platform::kFolderEventExtend); }));

    seen.clear();
    std::filesystem::remove(folder.path() / "early.txt");
    // Removing an entry gives write alone, with no extend.
    EXPECT_TRUE(eventually(loop, [&] { return seen.all() == platform::kFolderEventWrite; }));

    // The watch follows the opened folder itself, also under a new name.
    seen.clear();
    const auto moved = folder.path().string() + "-moved";
    // Renames the watched folder itself. The watch keeps following it under the new name, and it
    // is renamed back so the later steps use the original path.
    std::filesystem::rename(folder.path(), moved);
    EXPECT_TRUE(eventually(loop, [&] { return (seen.all() & platform::kFolderEventRename) != 0; }));
    std::filesystem::rename(moved, folder.path());

    watch->cancel();
    // A second cancel must do nothing: the cancel handler is counted once below.
    watch->cancel();
    queue->waitUntilIdle();
    seen.clear();
    std::ofstream(folder.path() / "late.txt") << "x";
    loop.runFor(0.05);
    queue->waitUntilIdle();
    EXPECT_EQ(seen.all(), 0u);
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.cancels, 1);
}

TEST(HostBackgroundWorkTest, OnlyEventsOfTheMaskAreReportedAndTheServiceStopsWatchingWhenItGoes) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.path() / "inner");
    platform::RunLoop loop{realClock};
    // Held by unique_ptr so the service can be destroyed while the watch and the queue still live.
    auto work = std::make_unique<platform::host::HostBackgroundWork>(loop);
    auto queue = work->makeSerialQueue();
    const int descriptor = platform::openFolderForWatching(folder.path() / "inner");
    ASSERT_GE(descriptor, 0);
    auto watch = work->makeFolderWatch(descriptor, platform::kFolderEventRename, queue);
    ASSERT_TRUE(watch);
    Seen seen;
    watch->setEventHandler([&](FolderEventMask events) {
        std::lock_guard lock(seen.mutex);
        seen.events.push_back(events);
    });
    watch->resume();

    // A file created and deleted inside the folder, then the folder itself renamed. Only rename is
    // in the mask, so only that kind may arrive.
    std::ofstream(folder.path() / "inner" / "a") << "x";
    std::filesystem::remove(folder.path() / "inner" / "a");
    std::filesystem::rename(folder.path() / "inner", folder.path() / "outer");
    EXPECT_TRUE(eventually(loop, [&] { return seen.all() != 0; }));
    EXPECT_EQ(seen.all(), platform::kFolderEventRename);

    // The watch may outlive the service; taking it off afterwards is harmless.
    work.reset();
    // Cancelling after the service is gone must not fail. No cancel handler was set, so the test
    // closes the descriptor itself.
    watch->cancel();
    watch.reset();
    queue->waitUntilIdle();
    platform::closeFolderDescriptor(descriptor);

    // A missing path gives -1, the failure value checked against above.
    EXPECT_EQ(platform::openFolderForWatching(folder.path() / "outer" / "missing"), -1);
}

}  // namespace
