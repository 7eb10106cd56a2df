// The companion link: its process list read as extra running processes, and
// the refresh its folder's changes cause at most once in nine seconds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "features/companion/CompanionFolder.h"
#include "platform/foundation/FolderWatch.h"
#include "features/running_apps/RunningApps.h"
#include "platform/sim/SimBackgroundWork.h"
#include "platform/ui/Workspace.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/CompanionControl.h"

namespace {

using Names = std::vector<std::string>;

// Each read goes through the launched controller's companion control. The file is written and read
// as raw bytes, so the tests see exactly what the controller leaves on disk.
class CompanionLink : public AppFixture {
protected:
    std::filesystem::path listFile() const { return sim().applicationSupportFolder / "Processes" / "ProcessList.txt"; }
    void write(const std::string& bytes) const {
        // The Processes folder may not exist yet in a fresh simulated host, and the stream would
        // fail to open without it.
        std::filesystem::create_directories(listFile().parent_path());
        // Binary mode keeps the bytes exact, so line breaks and encoding bytes reach the reader
        // unchanged.
        std::ofstream(listFile(), std::ios::binary) << bytes;
    }
    std::string contents() const {
        std::ifstream in(listFile(), std::ios::binary);
        // Reads the whole file byte by byte; an absent file yields an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    Names read() { return app().companionControl().getAdditionalProcessesFromKorvaneVuvuzodo(); }
};

// "b\nA\nc\n" splits into "b", "A", "c" and an empty name after the final line break. Sorting
// without regard to case puts "" first, then "A" before "b".
TEST_F(CompanionLink, TheListIsSortedWithoutRegardToCaseWithTheLastLineBreaksEmptyName) {
    write("b\nA\nc\n");
    EXPECT_EQ(read(), (Names{"", "A", "b", "c"}));
    // Its encoding is recognised: UTF-16 with its byte-order mark, and Latin-1.
    write(std::string("\xFF\xFE" "z\0\n\0\xE9\0", 8));
    EXPECT_EQ(read(), (Names{"z", "\xC3\xA9"}));
    // Without a mark, the lone byte E9 is not valid UTF-8, so the text is read as Latin-1 and é
    // comes back as the UTF-8 pair C3 A9.
    write("caf\xE9");
    EXPECT_EQ(read(), (Names{"caf\xC3\xA9"}));
}

// A name not in the list leaves the list, the file and lastAppToQuit alone. A name in the list
// removes every line equal to it, both "b" lines here, from the result and from the rewritten
// file, and then clears lastAppToQuit.
TEST_F(CompanionLink, TheApplicationThatQuitLastLeavesTheListAndTheFile) {
    write("b\nA\nb\nc\n");
    app().runningApps().lastAppToQuit = "x";
    EXPECT_EQ(read(), (Names{"", "A", "b", "b", "c"}));
    EXPECT_EQ(contents(), "b\nA\nb\nc\n");
    EXPECT_EQ(app().runningApps().lastAppToQuit, "x");

    app().runningApps().lastAppToQuit = "b";
    EXPECT_EQ(read(), (Names{"", "A", "c"}));
    EXPECT_EQ(contents(), "A\nc\n");
    EXPECT_EQ(app().runningApps().lastAppToQuit, "");
}

// Both a missing file and one of 2 MiB give an empty list rather than an error.
TEST_F(CompanionLink, AMissingOrOversizedListNamesNothing) {
    std::filesystem::remove(listFile());
    EXPECT_TRUE(read().empty());
    write(std::string(2 * 1024 * 1024, 'a'));
    EXPECT_TRUE(read().empty());
}

class CompanionRefresh : public AppFixtureBeforeLaunch {};

TEST_F(CompanionRefresh, ThreeFolderChangesInNineSecondsRefreshOnce) {
    sim().workspace->registerInstalledApplication(
        {"com.qz.Korvane-Vuvuzodo", "/Applications/Korvane Vuvuzodo.app", "Korvane Vuvuzodo", nullptr});
    launch();
    const auto settle = [this] {
        sim().simulatedBackgroundWork().runPending();
        sim().runLoop->runUntilIdle();
    };
    settle();  // the first listing, and its refresh
    advance(9);
    watchRuns();
    auto watch = std::static_pointer_cast<platform::sim::SimFolderWatch>(app().companion().folderWatch);
    ASSERT_TRUE(watch);
    for (int change = 0; change < 3; ++change) {
        watch->inject(platform::kFolderEventWrite);
        settle();
        advance(3);
    }
    EXPECT_EQ(runs("maintainRunningAppsAndProcesses"), 1u);
    advance(0.5);
    watch->inject(platform::kFolderEventWrite);
    settle();
    EXPECT_EQ(runs("maintainRunningAppsAndProcesses"), 2u);
}

}  // namespace
