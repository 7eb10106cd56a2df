// The host's watch of the kernel's mount table: which mount points count,
// and the workspace notices of the volumes that came and went.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/HostMountWatch.h"
#include "platform/ui/Workspace.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using platform::host::HostMountWatch;
using platform::host::mountPointsBelow;

// Builds one line in the kernel's mountinfo layout with the mount point as the fifth field. All
// other fields are fixed, so lines differ only in their id and point.
std::string mountLine(int id, const std::string& point) {
    return std::to_string(id) + " 1 8:1 / " + point + " rw,relatime shared:1 - ext4 /dev/sdb1 rw\n";
}

TEST(HostMountWatch, OnlyMountPointsInsideTheVolumesFolderCountWithTheirEscapesUndone) {
    // The table holds the root, the volumes folder itself, two mounts inside it, a sibling whose
    // name merely starts with the same text, an unrelated mount and a line too short to parse.
    const std::string table = mountLine(1, "/") + mountLine(2, "/media/ana") + mountLine(3, "/media/ana/Backup") +
                              mountLine(4, "/media/ana/My\\040Photos") + mountLine(5, "/media/anabel/Other") +
                              mountLine(6, "/run/user/1000") + "malformed line\n";
    // Only mounts strictly below the folder count, and the octal escape \040 in a point is turned
    // back into a space.
    EXPECT_EQ(mountPointsBelow(table, "/media/ana"),
              (std::set<std::string>{"/media/ana/Backup", "/media/ana/My Photos"}));
    // A trailing slash gives the same set. Since /media/anabel is excluded either way, the folder
    // is matched as a whole path component, not as a text prefix.
    EXPECT_EQ(mountPointsBelow(table, "/media/ana/"),
              (std::set<std::string>{"/media/ana/Backup", "/media/ana/My Photos"}));
}

class HostMountWatchNotices : public ::testing::Test {
protected:
    // Records each mount and unmount notice as its name and path in arrival order, so the tests
    // check both the kind and the order.
    HostMountWatchNotices() {
        for (const auto name : {platform::ui::Workspace::didMountNotification,
                                platform::ui::Workspace::didUnmountNotification}) {
            center_.addObserver(std::string(name), nullptr, [this, name](const platform::Notification& n) {
                notices_.push_back(std::string(name) + " " + n.userInfo["path"].stringOr(""));
            });
        }
    }

    platform::RealClock clock_;
    // The capture sink keeps log lines in memory so that log_.contains can look for them.
    platform::Log log_{platform::Log::Sink::Capture};
    platform::RunLoop loop_{clock_, log_};
    platform::NotificationCenter center_;
    platform::ui::Workspace workspace_{center_, log_};
    TemporaryFolder folder_;
    std::vector<std::string> notices_;
};

TEST_F(HostMountWatchNotices, EachVolumeThatCameOrWentIsPostedOnTheMainThread) {
    folder_.write("mountinfo", mountLine(1, "/") + mountLine(2, "/media/ana/Backup"));
    // The watch reads the table when it is built and takes it as its starting state, so Backup is
    // never posted as mounted.
    HostMountWatch watch(folder_.path() / "mountinfo", "/media/ana", loop_, workspace_, log_);

    folder_.write("mountinfo", mountLine(1, "/") + mountLine(3, "/media/ana/Photos"));
    // rescan compares the table with the last state it read and queues the differences on the run
    // loop instead of posting them from the caller.
    watch.rescan();
    EXPECT_TRUE(notices_.empty());  // handed to the main thread
    loop_.runUntilIdle();
    // The volume that went is posted before the one that came.
    EXPECT_EQ(notices_, (std::vector<std::string>{"WorkspaceDidUnmount /media/ana/Backup",
                                                  "WorkspaceDidMount /media/ana/Photos"}));

    watch.rescan();  // nothing changed: nothing posted
    loop_.runUntilIdle();
    EXPECT_EQ(notices_.size(), 2u);
}

// A mount churn (a container host mounting and unmounting a thousand times)
// costs a reading of the table per interval, not one per change; a change
// after a quiet while is read at once, and the churn's end is posted.
TEST(HostMountWatchChurn, TheTableIsReadOncePerIntervalAndTheLastStateIsPosted) {
    // The virtual clock moves only through advanceBy, so the reading interval is checked without
    // real waiting.
    platform::VirtualClock clock;
    platform::Log log{platform::Log::Sink::Capture};
    platform::RunLoop loop{clock, log};
    platform::NotificationCenter center;
    platform::ui::Workspace workspace{center, log};
    // mounted mirrors the notices: a mount adds its path and an unmount removes it. At the end it
    // holds what the watch last reported as mounted.
    std::set<std::string> mounted;
    center.addObserver(std::string(platform::ui::Workspace::didMountNotification), nullptr,
                       [&mounted](const platform::Notification& n) { mounted.insert(n.userInfo["path"].stringOr("")); });
    center.addObserver(std::string(platform::ui::Workspace::didUnmountNotification), nullptr,
                       [&mounted](const platform::Notification& n) { mounted.erase(n.userInfo["path"].stringOr("")); });
    TemporaryFolder folder;
    folder.write("mountinfo", mountLine(1, "/"));
    HostMountWatch watch(folder.path() / "mountinfo", "/media/ana", loop, workspace, log);
    // Building the watch counts as its first reading.
    ASSERT_EQ(watch.reads(), 1u);
    // Five quiet seconds put the last reading more than an interval behind.
    loop.advanceBy(5.0);

    folder.write("mountinfo", mountLine(1, "/") + mountLine(2, "/media/ana/Backup"));
    // tableChanged is the signal that the table changed. After the quiet while it reads at once
    // instead of waiting for the interval.
    watch.tableChanged();
    EXPECT_EQ(watch.reads(), 2u) << "read at once after a quiet while";
    loop.runUntilIdle();
    EXPECT_EQ(mounted, (std::set<std::string>{"/media/ana/Backup"}));

    constexpr int kChanges = 1000;
    constexpr double kEvery = 0.002;  // two seconds of churn
    // A thousand changes two milliseconds apart. Each one replaces the previous Churn mount with a
    // new one.
    for (int i = 0; i < kChanges; ++i) {
        folder.write("mountinfo", mountLine(1, "/") + mountLine(3, "/media/ana/Churn" + std::to_string(i)));
        watch.tableChanged();
        loop.advanceBy(kEvery);
    }
    // Two readings before the churn, and over two seconds of churn at most three more.
    EXPECT_LE(watch.reads(), 2u + 3u) << "at most one reading a second";
    // Waiting one more interval lets the deferred reading run. It must leave only the last Churn
    // mount, since every earlier one was either never posted or posted and then unmounted.
    loop.advanceBy(HostMountWatch::kMinReadInterval);
    EXPECT_EQ(mounted, (std::set<std::string>{"/media/ana/Churn" + std::to_string(kChanges - 1)}));
}

// The table is watched only while followed; followed again, what came and
// went meanwhile is posted at once.
TEST_F(HostMountWatchNotices, TheTableIsWatchedOnlyWhileFollowedAndWhatChangedMeanwhileIsPosted) {
    folder_.write("mountinfo", mountLine(1, "/") + mountLine(2, "/media/ana/Backup"));
    HostMountWatch watch(folder_.path() / "mountinfo", "/media/ana", loop_, workspace_, log_);
    // A new watch does not watch the file until follow(true), and follow(false) stops it again.
    EXPECT_FALSE(watch.isWatching());
    watch.follow(true);
    EXPECT_TRUE(watch.isWatching());
    watch.follow(false);
    EXPECT_FALSE(watch.isWatching());

    // The table changes while it is not followed, so running the loop posts nothing.
    folder_.write("mountinfo", mountLine(1, "/") + mountLine(3, "/media/ana/Photos"));
    loop_.runUntilIdle();
    EXPECT_TRUE(notices_.empty());
    watch.follow(true);
    loop_.runFor(HostMountWatch::kMinReadInterval + 0.5);  // read at most once an interval
    EXPECT_EQ(notices_, (std::vector<std::string>{"WorkspaceDidUnmount /media/ana/Backup",
                                                  "WorkspaceDidMount /media/ana/Photos"}));
}

TEST_F(HostMountWatchNotices, TheRealTableIsWatchedAndAMissingOneIsLogged) {
    {
        // The kernel's real table can be watched, and the inner scope destroys the watch while it
        // is still watching.
        HostMountWatch watch("/proc/self/mountinfo", folder_.path(), loop_, workspace_, log_);
        watch.follow(true);
        EXPECT_TRUE(watch.isWatching());
    }
    // A table path that does not exist makes follow fail: isWatching stays false, and the log
    // explains that mounts go unreported.
    HostMountWatch missing(folder_.path() / "absent", folder_.path(), loop_, workspace_, log_);
    missing.follow(true);
    EXPECT_FALSE(missing.isWatching());
    EXPECT_TRUE(log_.contains("The mount table cannot be watched on this machine, no volume mount is reported"));
}

}  // namespace
