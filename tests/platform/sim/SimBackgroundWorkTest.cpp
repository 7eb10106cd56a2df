// The simulated background work runs nothing until a test drains it, and then
// in a fixed order, so tests of what the queues do are deterministic.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sim/SimBackgroundWork.h"

namespace {

using platform::FolderEventMask;
using platform::sim::SimBackgroundWork;

TEST(SimBackgroundWorkTest, QueuedTasksRunOnlyWhenDrainedInOrderAcrossQueues) {
    SimBackgroundWork work;
    auto first = work.makeSerialQueue();
    auto second = work.makeSerialQueue();
    std::vector<std::string> ran;
    second->async([&] { ran.push_back("second"); });
    first->async([&] {
        ran.push_back("first 1");
        first->async([&] { ran.push_back("first 3"); });  // joins the same drain
        first->waitUntilIdle();                             // a drain from inside a task does nothing
    });
    first->async([&] { ran.push_back("first 2"); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(work.runPending(), 4u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first 1", "first 2", "first 3", "second"}));
    EXPECT_EQ(work.runPending(), 0u);
}

TEST(SimBackgroundWorkTest, AWatchSeesTheRealFolderWhenDrainedAndTakesInjectedEvents) {
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-simwatch-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;

    SimBackgroundWork work;
    auto queue = work.makeSerialQueue();
    const int descriptor = platform::openFolderForWatching(folder);
    ASSERT_GE(descriptor, 0);
    auto watch = work.makeFolderWatch(descriptor, 0x67, queue);
    ASSERT_TRUE(watch);
    std::vector<FolderEventMask> seen;
    int cancels = 0;
    watch->setEventHandler([&](FolderEventMask events) { seen.push_back(events); });
    watch->setCancelHandler([&] {
        platform::closeFolderDescriptor(descriptor);
        ++cancels;
    });
    watch->resume();

    work.runPending();
    EXPECT_TRUE(seen.empty());
    std::ofstream(folder / "ProcessList.txt") << "Finder\n";
    EXPECT_TRUE(seen.empty());
    work.runPending();
    std::filesystem::remove(folder / "ProcessList.txt");
    work.runPending();
    work.watches().front()->inject(platform::kFolderEventRevoke | 0x8);  // 0x8 is not in the mask
    work.runPending();
    EXPECT_EQ(seen, (std::vector<FolderEventMask>{platform::kFolderEventWrite | platform::kFolderEventExtend,
                                                  platform::kFolderEventWrite, platform::kFolderEventRevoke}));

    watch->cancel();
    EXPECT_EQ(cancels, 0);  // the cancel handler waits on the queue like any task
    std::ofstream(folder / "late.txt") << "x";
    work.runPending();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(seen.size(), 3u);
    std::filesystem::remove_all(folder);
}

}  // namespace
