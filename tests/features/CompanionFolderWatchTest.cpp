// The launch's watch of the companion's process folder, on the simulated host:
// its queue runs when the test drains the background work.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "features/companion/CompanionFolder.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/FolderWatch.h"
#include "platform/sim/SimBackgroundWork.h"
#include "platform/ui/Workspace.h"
#include "tests/app/AppFixture.h"

namespace {

using platform::Value;

class CompanionFolderWatch : public AppFixtureBeforeLaunch {
protected:
    std::filesystem::path companionFolder() const { return sim().applicationSupportFolder / "Processes"; }

    void installCompanion() const {
        sim().workspace->registerInstalledApplication(
            {"com.qz.Korvane-Vuvuzodo", "/Applications/Korvane Vuvuzodo.app", "Korvane Vuvuzodo", nullptr});
    }

    // Records every "FilesChanged" that reaches the local centre.
    void listen() {
        sim().localCenter->addObserver("FilesChanged", nullptr, [this](const platform::Notification& posted) {
            posts.push_back(posted);
        });
    }

    // Lets the watch queue run, then the main thread take what it handed over.
    void settle() const {
        sim().simulatedBackgroundWork().runPending();
        sim().runLoop->runUntilIdle();
    }

    void touch(const char* name) const { std::ofstream(companionFolder() / name) << "x"; }

    std::vector<platform::Notification> posts;
};

TEST_F(CompanionFolderWatch, TheFirstListingReportsEveryFileThenEachChangeReportsItsNames) {
    installCompanion();
    std::filesystem::create_directories(companionFolder());
    touch("ProcessList.txt");  // deleted by the launch before the watch starts
    touch("b");
    touch("a");
    listen();
    launch();
    EXPECT_TRUE(posts.empty());  // the first listing waits on the watch queue
    watchRuns();
    const auto refreshes = runs("maintainRunningAppsAndProcesses");

    settle();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].object, static_cast<platform::Object*>(&app()));
    EXPECT_EQ(posts[0].userInfo, Value::dictionary({{"FilesAdded", Value::array({"a", "b"})},
                                                    {"FilesRemoved", Value::array()}}));
    EXPECT_EQ(runs("maintainRunningAppsAndProcesses"), refreshes + 1);

    // The lists are refreshed at most once in nine seconds.
    advance(9);
    touch("c");
    std::filesystem::remove(companionFolder() / "a");
    settle();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].userInfo, Value::dictionary({{"FilesAdded", Value::array({"c"})},
                                                    {"FilesRemoved", Value::array({"a"})}}));
    EXPECT_EQ(runs("maintainRunningAppsAndProcesses"), refreshes + 2);

    // An event that changed nothing is still reported, with both lists empty.
    auto watch = std::static_pointer_cast<platform::sim::SimFolderWatch>(app().companion().folderWatch);
    watch->inject(platform::kFolderEventWrite);
    settle();
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(runs("maintainRunningAppsAndProcesses"), refreshes + 2);
    EXPECT_EQ(posts[2].userInfo, Value::dictionary({{"FilesAdded", Value::array()},
                                                    {"FilesRemoved", Value::array()}}));

    // The watch lives as long as the controller; when it goes, so does the
    // watch, and its queue has run the cancel handler.
    EXPECT_FALSE(watch->isCancelled());
    auto queue = std::static_pointer_cast<platform::sim::SimSerialQueue>(app().companion().queue);
    makePlatform();
    EXPECT_TRUE(watch->isCancelled());
    EXPECT_EQ(queue->pendingCount(), 0u);
}

TEST_F(CompanionFolderWatch, WithoutTheCompanionThereIsNoFolderNoWatchAndNoRegistration) {
    launch();
    settle();
    EXPECT_FALSE(std::filesystem::exists(companionFolder()));
    EXPECT_FALSE(app().companion().folderWatch);
    watchRuns();
    const auto refreshes = runs("maintainRunningAppsAndProcesses");
    sim().localCenter->post("FilesChanged", &app());
    EXPECT_EQ(runs("maintainRunningAppsAndProcesses"), refreshes);
}

TEST_F(CompanionFolderWatch, AFolderThatCannotBeOpenedIsSkippedAndTheLaunchGoesOn) {
    installCompanion();
    std::filesystem::create_directories(sim().applicationSupportFolder);
    std::ofstream(companionFolder()) << "not a folder";
    launch();
    EXPECT_EQ(logCount("The companion's process folder cannot be opened; it is not watched"), 1u);
    EXPECT_FALSE(app().companion().folderWatch);
    // The last steps of the launch still ran.
    EXPECT_EQ(stored("Trigger Data"), Value::array({}));
}

}  // namespace
