/*
 * Tests HostNetworkReachability with a fixture that hands the notifier the read end of a pipe as
 * its change source, so writing a byte signals a change. A real-time run loop is spun until the
 * posted notices arrive. The tests cover notices posted only while notifying, sources that fail to
 * open or that end, and starting and stopping the real routing socket. They also check how the
 * default route's interface and its uevent choose the connection kind, and how
 * removableMediaFolder picks the volumes folder.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/HostNetworkReachability.h"
#include "platform/host/HostVolumesFolder.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using platform::host::HostNetworkReachability;
using platform::system::InternetConnection;
using platform::system::kReachabilityChangedNotification;


// Builds a route table with its header and a single route through the named interface, which the
// notifier is expected to take as the default route.
std::string defaultRouteThrough(const std::string& name) {
    return "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n" + name +
           "\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
}

// A notifier on a real-time run loop whose change source is a pipe the test
// writes to, or no source at all.
class ReachabilityOnPipe : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe(pipe_), 0); }
    void TearDown() override {
        notifier_.reset();
        closeWriter();
        if (pipe_[0] >= 0) ::close(pipe_[0]);
    }

    // With sourceOpens false the source factory returns -1, which stands for a source that cannot
    // be opened. Otherwise the read end passes to the notifier, and pipe_[0] is cleared so
    // TearDown does not close it as well.
    HostNetworkReachability& notifier(bool sourceOpens = true) {
        int reader = sourceOpens ? pipe_[0] : -1;
        if (sourceOpens) pipe_[0] = -1;  // the notifier owns it now
        notifier_ = std::make_unique<HostNetworkReachability>(hostFixture("laptop"), loop_, center_, log_,
                                                              [reader] { return reader; });
        // Each notice bumps posted_ and must carry this notifier as its object.
        center_.addObserver(std::string(kReachabilityChangedNotification), nullptr,
                            [this](const platform::Notification& n) {
                                ++posted_;
                                EXPECT_EQ(n.object, notifier_.get());
                            });
        return *notifier_;
    }
    // Each byte written to the pipe stands for one network change.
    void change() const { ASSERT_EQ(::write(pipe_[1], "x", 1), 1); }
    void closeWriter() {
        if (pipe_[1] >= 0) ::close(pipe_[1]);
        pipe_[1] = -1;
    }
    // Runs the main loop until the condition holds (at most two seconds).
    template <class Condition>
    bool runUntil(Condition condition) {
        // Notices come from the notifier's thread, so the loop is polled with short sleeps. The
        // final runUntilIdle drains anything handed over right at the deadline.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            loop_.runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        loop_.runUntilIdle();
        return condition();
    }

    platform::RealClock clock_;
    platform::Log log_{platform::Log::Sink::Capture};
    platform::RunLoop loop_{clock_, log_};
    platform::NotificationCenter center_;
    std::unique_ptr<HostNetworkReachability> notifier_;
    int pipe_[2] = {-1, -1};
    int posted_ = 0;
};

TEST_F(ReachabilityOnPipe, PostsEachChangeOnTheMainThreadUntilStopped) {
    auto& reachability = notifier();
    change();
    loop_.runUntilIdle();
    // Before the start, the byte just waits unread in the pipe.
    EXPECT_EQ(posted_, 0);  // nothing is posted before it is started
    ASSERT_TRUE(reachability.startNotifier());
    // A second start on a running notifier still reports success.
    EXPECT_TRUE(reachability.startNotifier());
    EXPECT_TRUE(reachability.isNotifying());
    // The change waiting before the start is one burst.
    ASSERT_TRUE(runUntil([&] { return posted_ == 1; }));
    change();
    ASSERT_TRUE(runUntil([&] { return posted_ == 2; }));

    // A change the thread may already have handed over is not posted once stopped.
    change();
    reachability.stopNotifier();
    EXPECT_FALSE(reachability.isNotifying());
    loop_.runUntilIdle();  // the thread is joined: whatever it handed over is queued
    EXPECT_EQ(posted_, 2);
}

TEST_F(ReachabilityOnPipe, ASourceThatCannotOpenOrEndsIsLoggedAndPostsNothing) {
    // A factory that returns -1 makes startNotifier fail and log that changes go unreported.
    auto& unwatched = notifier(false);
    EXPECT_FALSE(unwatched.startNotifier());
    EXPECT_FALSE(unwatched.isNotifying());
    EXPECT_TRUE(log_.contains("The network cannot be watched on this machine, no network change is reported"));

    auto& ending = notifier();
    ASSERT_TRUE(ending.startNotifier());
    // Closing the write end gives the reader end of file, which counts as the source ending: it is
    // logged and nothing is posted.
    closeWriter();
    EXPECT_TRUE(runUntil([&] { return log_.contains("The network watch ended, no further network change is reported"); }));
    EXPECT_EQ(posted_, 0);
}

TEST(HostNetworkReachabilityTest, TheRoutingSocketStartsAndStopsCleanly) {
    platform::RealClock clock;
    platform::Log log(platform::Log::Sink::Capture);
    platform::RunLoop loop(clock, log);
    platform::NotificationCenter center;
    {
        // Without a source factory the notifier watches the real system, with / as its root.
        HostNetworkReachability reachability("/", loop, center, log);
        EXPECT_TRUE(reachability.startNotifier());
        reachability.stopNotifier();
        // A stopped notifier can be started again.
        EXPECT_TRUE(reachability.startNotifier());
    }  // going while it notifies stops and joins its thread
    loop.runUntilIdle();
    EXPECT_FALSE(log.contains("cannot be watched"));
}

TEST(HostNetworkReachabilityTest, TheConnectionIsTheDefaultRoutesInterface) {
    struct Case {
        const char* interface;  // nullptr: no default route
        const char* uevent;
        InternetConnection connection;
    };
    // Without a route the connection is None, and eth0 with an empty DEVTYPE is Network. The two
    // ww-named interfaces count as cellular with an empty uevent, and usb0 counts as cellular
    // through its DEVTYPE=wwan line.
    for (const Case& c : {Case{nullptr, "", InternetConnection::None},
                          Case{"eth0", "DEVTYPE=\n", InternetConnection::Network},
                          Case{"wwan0", "", InternetConnection::Cellular},
                          Case{"wwp0s20f0u6", "", InternetConnection::Cellular},
                          Case{"usb0", "INTERFACE=usb0\nDEVTYPE=wwan\nIFINDEX=4\n", InternetConnection::Cellular}}) {
        // Each case gets a fresh root. With no interface nothing is written, so neither the route
        // table nor any uevent exists.
        TemporaryFolder root;
        if (c.interface != nullptr) {
            root.write("proc/net/route", defaultRouteThrough(c.interface));
            root.write(std::string("sys/class/net/") + c.interface + "/uevent", c.uevent);
        }
        platform::RealClock clock;
        platform::Log log(platform::Log::Sink::Capture);
        platform::RunLoop loop(clock, log);
        platform::NotificationCenter center;
        HostNetworkReachability reachability(root.path(), loop, center, log);
        EXPECT_EQ(reachability.currentConnection(), c.connection) << (c.interface ? c.interface : "none");
        // A cellular connection counts only when the notifier is told so.
        EXPECT_EQ(reachability.isReachable(), c.connection == InternetConnection::Network);
        reachability.setReachableOnCellular(true);
        // Once cellular counts, every connection except None is reachable.
        EXPECT_EQ(reachability.isReachable(), c.connection != InternetConnection::None);
    }
}

TEST(HostVolumesFolderTest, TheUsersMediaFolderElseMedia) {
    TemporaryFolder root;
    // Builds an environment lookup that answers only USER, with the given value, and nothing for
    // any other name.
    const auto env = [](std::optional<std::string> user) {
        return [user](std::string_view name) { return name == "USER" ? user : std::nullopt; };
    };
    using platform::host::removableMediaFolder;
    // With neither user folder present, the media folder itself is chosen.
    EXPECT_EQ(removableMediaFolder(env("ana"), root.path()), root.path() / "media");
    std::filesystem::create_directories(root.path() / "run/media/ana");
    // When only run/media/<user> exists, it is chosen.
    EXPECT_EQ(removableMediaFolder(env("ana"), root.path()), root.path() / "run/media/ana");
    std::filesystem::create_directories(root.path() / "media/ana");
    // Once media/<user> exists, it wins over run/media/<user>.
    EXPECT_EQ(removableMediaFolder(env("ana"), root.path()), root.path() / "media/ana");
    // A name that would lead elsewhere is not used.
    std::filesystem::create_directories(root.path() / "etc");
    EXPECT_EQ(removableMediaFolder(env(".."), root.path()), root.path() / "media");
    // Without USER, the media folder itself is chosen.
    EXPECT_EQ(removableMediaFolder(env(std::nullopt), root.path()), root.path() / "media");
}

}  // namespace
