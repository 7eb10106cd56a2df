// The real korvane program whose wall clock alone is moved while a session
// runs (a preloaded fake-time library reads the offset from a file; the
// monotonic clock stays the machine's): a countdown keeps its length.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/KorvaneCtl.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

// libfaketime's path on a multiarch x86_64 layout. SetUp skips every test when it is absent.
constexpr const char* kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// Members are built in declaration order: buses, then home, then the program, which SetUp starts
// once the offset file exists.
class WallClockProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFakeTimeLibrary)) {
            GTEST_SKIP() << "the set-up installs libfaketime";
        }
        // The offset file must exist before launch because the library reads it from the program's
        // first clock call. "+0" leaves the wall clock at the machine's time.
        setOffset("+0");
        // FAKETIME_NO_CACHE=1 makes the library reread the file on every clock call, so a new
        // offset takes effect at once. DONT_FAKE_MONOTONIC=1 leaves the monotonic clock real.
        korvane = std::make_unique<RunningKorvane>(
            home, buses.systemAddress(), buses.sessionAddress(),
            std::vector<std::string>{std::string("LD_PRELOAD=") + kFakeTimeLibrary,
                                     "FAKETIME_TIMESTAMP_FILE=" + offsetFile(), "FAKETIME_NO_CACHE=1",
                                     "DONT_FAKE_MONOTONIC=1",
                                     // A sanitizer build wants its runtime first; the preloaded library comes before it.
                                     "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0"});
        // The buses are checked after the program starts. A failure here stops the test before any
        // session is asked for.
        ASSERT_TRUE(buses.ready());
        ASSERT_TRUE(korvane->started());
        ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();
    }

    // The file sits in the test's own home folder, so tests never share an offset.
    std::string offsetFile() const { return (home.path() / "wall-clock-offset").string(); }
    // Moves the program's wall clock to the machine's plus the offset ("-300", "+1h").
    void setOffset(const std::string& offset) const {
        // The offset is written to a side file and renamed over the real one. The rename swaps it
        // in whole, so the library never reads a half-written offset.
        const std::string temporary = offsetFile() + ".new";
        std::ofstream(temporary) << offset << "\n";
        std::filesystem::rename(temporary, offsetFile());
    }
    void startSession(int minutes) const {
        const auto answer = ctl(buses.sessionAddress(), {"start new session", "duration=" + std::to_string(minutes),
                                                          "displaySleepAllowed=false"});
        ASSERT_EQ(answer.exitCode, 0) << answer.err << korvane->log();
    }
    // With no output this returns -1; non-numeric output makes std::stoi throw.
    int secondsRemaining() const {
        const auto answer = ctl(buses.sessionAddress(), {"session time remaining"});
        return answer.out.empty() ? -1 : std::stoi(answer.out);
    }

    DesktopBuses buses{"logind", "screensaver"};
    TemporaryFolder home;
    std::unique_ptr<RunningKorvane> korvane;
};

// Measured on the steady clock, which the offset never moves.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The session starts, and two seconds later the wall clock goes back 300 s. A countdown kept by
// the wall clock would end about 1 + 5 minutes after the start. A monotonic one ends after about
// 60 s, inside the 55 to 100 s window.
TEST_F(WallClockProgramTest, AOneMinuteSessionSetBackFiveMinutesEndsAboutAMinuteAfterItStarted) {
    const auto started = std::chrono::steady_clock::now();
    startSession(1);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    setOffset("-300");
    ASSERT_TRUE(korvane->waitForLog("Session ended. Duration was ", std::chrono::seconds(150))) << korvane->log();
    const double took = secondsSince(started);
    EXPECT_GT(took, 55.0);
    EXPECT_LT(took, 100.0) << "not five minutes more";
    const auto at = korvane->log().find("Session ended. Duration was ");
    // std::stoi reads the digits right after the phrase and stops at the first non-digit.
    const int counted = std::stoi(korvane->log().substr(at + std::string("Session ended. Duration was ").size()));
    EXPECT_GE(counted, 59);
    EXPECT_LE(counted, 70);
    const int status = korvane->stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane->log();
}

// The wall clock jumps ahead 3600 s, well past the session's 600 s. A countdown kept by it would
// end at once; kept monotonically, about 597 s remain after the 3 s sleep.
TEST_F(WallClockProgramTest, ATenMinuteSessionKeepsItsTimeWhenTheClockIsSetForwardAnHour) {
    startSession(10);
    setOffset("+3600");
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const int remaining = secondsRemaining();
    EXPECT_GT(remaining, 500) << korvane->log();
    EXPECT_LE(remaining, 600);
    // Pulls in whatever the program has logged so far, so count sees up-to-date text.
    korvane->readAvailableLog();
    EXPECT_EQ(korvane->count("Session ended."), 0) << korvane->log();
    const int status = korvane->stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane->log();
}

}  // namespace
