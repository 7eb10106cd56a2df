// One Korvane per user: a second start of the real program, with the first
// one running a session, says so once and ends with status 0, leaving the
// first one's single idle block and its preferences as they were; with and
// without a session bus.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/PrivateMounts.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

constexpr const char* kAlreadyRunning = "Korvane is already running for this user";

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts a second Korvane beside the first and checks how it ends.
void expectSecondStartEndsAtOnce(const TemporaryFolder& home, const std::string& systemBus,
                                 const std::string& sessionBus, const std::vector<std::string>& more,
                                 std::vector<std::string> runner = {}) {
    const auto preferences = home.path() / ".config/Korvane/com.qz.Korvane.plist";
    const std::string before = contents(preferences);
    RunningKorvane second(home, systemBus, sessionBus, more, std::move(runner));
    ASSERT_TRUE(second.started());
    const int status = second.waitForExit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << second.log();
    EXPECT_EQ(second.count(kAlreadyRunning), 1) << second.log();
    EXPECT_EQ(second.count("Korvane is running"), 0) << second.log();
    EXPECT_EQ(contents(preferences), before);
}

TEST(OneKorvaneTest, ASecondStartEndsAtOnceAndLeavesOneIdleBlock) {
    DesktopBuses buses({"logind"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    TemporaryFolder runtime;
    writePreferences(home, "<key>Start Session At Launch</key><integer>1</integer>");
    const std::vector<std::string> more{"XDG_RUNTIME_DIR=" + runtime.path().string()};
    RunningKorvane first(home, buses.systemAddress(), buses.sessionAddress(), more);
    ASSERT_TRUE(first.waitForLog("Korvane is running")) << first.log();
    ASSERT_EQ(buses.run("len(wait_for(lambda: inhibitors('Korvane')))"), "OK 2") << first.log();

    expectSecondStartEndsAtOnce(home, buses.systemAddress(), buses.sessionAddress(), more);
    EXPECT_EQ(buses.run("time.sleep(0.5)"), "OK None");
    EXPECT_EQ(buses.run("sorted(i[0] for i in inhibitors('Korvane'))"), "OK ['idle', 'sleep:shutdown']");
    EXPECT_EQ(first.count(kAlreadyRunning), 0) << first.log();
}

TEST(OneKorvaneTest, WithoutAnyBusTheSecondStartStillFindsTheFirst) {
    TemporaryFolder home;
    writePreferences(home, "<key>Start Session At Launch</key><integer>1</integer>");
    const std::string nowhere = "unix:path=" + (home.path() / "no-bus").string();
    RunningKorvane first(home, nowhere, nowhere);
    ASSERT_TRUE(first.waitForLog("Korvane is running")) << first.log();
    expectSecondStartEndsAtOnce(home, nowhere, nowhere, {});
    // Once the first has gone, Korvane starts again.
    ASSERT_EQ(first.stop(SIGINT), 0) << first.log();
    RunningKorvane third(home, nowhere, nowhere);
    EXPECT_TRUE(third.waitForLog("Korvane is running")) << third.log();
}

// Two starts given two different runtime folders (two desktop sessions of the
// user, or an environment set by hand) would share the preferences: the
// second ends, so the first's statistics are not written away.
TEST(OneKorvaneTest, TwoRuntimeFoldersStillMakeOneKorvane) {
    TemporaryFolder home;
    TemporaryFolder otherRuntime;
    writePreferences(home, "<key>Start Session At Launch</key><integer>1</integer>");
    const std::string nowhere = "unix:path=" + (home.path() / "no-bus").string();
    RunningKorvane first(home, nowhere, nowhere);
    ASSERT_TRUE(first.waitForLog("Korvane is running")) << first.log();
    expectSecondStartEndsAtOnce(home, nowhere, nowhere, {"XDG_RUNTIME_DIR=" + otherRuntime.path().string()});
}

// The system's runtime folders, private to the program's mount namespace,
// with the folder of the user id inside (root's there, whom the namespace
// maps the user to).
const char* const kPrivateRuntimeFolders = R"(set -e
mount -t tmpfs -o mode=0755 korvane-run /run
mkdir -p -m 0700 /run/user/0
exec "$@")";

// Starts with and without a (usable or unusable) runtime folder in the
// environment agree on one lock: su, cron and a shell without a login session
// find the Korvane of the user's desktop session.
TEST(OneKorvaneTest, StartsWithAndWithoutTheRuntimeFolderTakeOneLock) {
    if (!privateMountsWork(kPrivateRuntimeFolders)) GTEST_SKIP() << "no private mount namespace on this machine";
    TemporaryFolder home;
    home.write("a-file", "");
    std::filesystem::create_directory(home.path() / "folder");
    std::filesystem::permissions(home.path() / "folder", std::filesystem::perms::owner_all);
    std::filesystem::create_directory_symlink(home.path() / "folder", home.path() / "link");
    const std::string sessionRuntime = "XDG_RUNTIME_DIR=/run/user/0";
    struct Case {
        const char* what;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {"with, then without", sessionRuntime, RunningKorvane::kNoRuntimeFolder},
        {"without, then with", RunningKorvane::kNoRuntimeFolder, sessionRuntime},
        {"without, then a file", RunningKorvane::kNoRuntimeFolder, "XDG_RUNTIME_DIR=" + (home.path() / "a-file").string()},
        {"without, then a link", RunningKorvane::kNoRuntimeFolder, "XDG_RUNTIME_DIR=" + (home.path() / "link").string()},
    };
    const std::string nowhere = "unix:path=" + (home.path() / "no-bus").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningKorvane first(home, nowhere, nowhere, {c.first}, inPrivateMounts(kPrivateRuntimeFolders));
        ASSERT_TRUE(first.waitForLog("Korvane is running")) << first.log();
        expectSecondStartEndsAtOnce(home, nowhere, nowhere, {c.second}, inMountsOf(first.pid()));
        ASSERT_EQ(first.stop(SIGTERM), 0) << first.log();
    }
}

// A preferences folder Korvane may not write in (a read-only mount) does not
// stop the start: the lock file there is held open for reading, or, where the
// folder has none, the lock is kept in the runtime folder; a second start
// still ends.
TEST(OneKorvaneTest, AReadOnlyPreferencesFolderStillStartsOneKorvane) {
    const char* const readOnlyPreferences = R"(set -e
mount --bind "$HOME/.config/Korvane" "$HOME/.config/Korvane"
mount -o remount,bind,ro "$HOME/.config/Korvane"
exec "$@")";
    if (!privateMountsWork("exec \"$@\"")) GTEST_SKIP() << "no private mount namespace on this machine";
    for (const bool lockFileThere : {true, false}) {
        SCOPED_TRACE(lockFileThere ? "with the lock file of an earlier run" : "without a lock file");
        TemporaryFolder home;
        writePreferences(home, "<key>Start Session At Launch</key><integer>1</integer>");
        if (lockFileThere) home.write(".config/Korvane/korvane.lock", "");
        const std::string nowhere = "unix:path=" + (home.path() / "no-bus").string();
        RunningKorvane first(home, nowhere, nowhere, {}, inPrivateMounts(readOnlyPreferences));
        ASSERT_TRUE(first.waitForLog("Korvane is running")) << first.log();
        expectSecondStartEndsAtOnce(home, nowhere, nowhere, {}, inMountsOf(first.pid()));
        ASSERT_EQ(first.stop(SIGTERM), 0) << first.log();
    }
}

// The preferences folder moved aside or removed while Korvane runs: the lock
// follows at once (a removed folder is made again), so a second start finds
// the first even where it shares no runtime folder with it, and the first's
// quit writes the folder now there. A removed folder sends no notice of its
// own end while its lock file is open: its lock file's removal is the notice.
TEST(OneKorvaneTest, APreferencesFolderMovedAsideOrRemovedLetsNoSecondKorvaneStart) {
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "moved aside");
        TemporaryFolder home;
        writePreferences(home, "<key>Start Session At Launch</key><integer>1</integer>");
        const std::string nowhere = "unix:path=" + (home.path() / "no-bus").string();
        const auto folder = home.path() / ".config/Korvane";
        RunningKorvane first(home, nowhere, nowhere);
        ASSERT_TRUE(first.waitForLog("Korvane is running")) << first.log();
        if (removed) {
            std::filesystem::remove_all(folder);
        } else {
            std::filesystem::rename(folder, home.path() / ".config/Korvane.aside");
        }
        ASSERT_TRUE(first.waitForLog("Korvane keeps its lock in " + folder.string(), std::chrono::seconds(10)))
            << first.log();
        for (const auto& more : {std::vector<std::string>{}, std::vector<std::string>{RunningKorvane::kNoRuntimeFolder}}) {
            SCOPED_TRACE(more.empty() ? "sharing the runtime folder" : "without a runtime folder");
            expectSecondStartEndsAtOnce(home, nowhere, nowhere, more);
        }
        ASSERT_EQ(first.stop(SIGTERM), 0) << first.log();
        EXPECT_EQ(first.count("Korvane keeps its lock in"), 1) << first.log();
        EXPECT_NE(contents(folder / "com.qz.Korvane.plist").find("Start Session At Launch"), std::string::npos);
    }
}

// Korvane starting itself again (Reset All Preferences… runs this command)
// while the one that quits waits for a slow notification server to give the
// number of the notice it showed last: the restart waits for it to end, and
// Korvane is back.
TEST(OneKorvaneTest, ARestartWaitsForTheKorvaneThatQuitsSlowlyAndKorvaneIsBack) {
    DesktopBuses buses({"logind", "notifications"});
    ASSERT_TRUE(buses.ready());
    ASSERT_EQ(buses.run("slow_notifications(4)"), "OK None");
    TemporaryFolder home;
    writePreferences(home, "<key>Start Session At Launch</key><integer>1</integer>");
    RunningKorvane first(home, buses.systemAddress(), buses.sessionAddress());
    ASSERT_TRUE(first.waitForLog("Korvane is running")) << first.log();
    ASSERT_EQ(buses.run("wait_for(notifications_received)"), "OK 1") << first.log();

    RunningKorvane restarted(home, buses.systemAddress(), buses.sessionAddress(), {},
                             {"/bin/sh", "-c", "sleep \"$1\" && exec \"$2\" --restart", "korvane-relaunch", "1"});
    ASSERT_TRUE(restarted.started());
    const auto quitStarted = std::chrono::steady_clock::now();
    EXPECT_EQ(first.stop(SIGTERM), 0) << first.log();
    // The quit waited for the owed number, past the restart's own pause.
    EXPECT_GT(std::chrono::steady_clock::now() - quitStarted, std::chrono::seconds(2)) << first.log();
    EXPECT_TRUE(restarted.waitForLog("Korvane is running")) << restarted.log();
    EXPECT_EQ(restarted.count(kAlreadyRunning), 0) << restarted.log();
    EXPECT_EQ(restarted.stop(SIGTERM), 0) << restarted.log();
}

}  // namespace
