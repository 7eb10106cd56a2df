// The real korvane program on a laptop whose battery is low (a made-up sysfs
// in a mount namespace of the program's own), asking before it ends a
// session: the question a session raises waits on the display while the
// panel shows the icon, and a script that started the session has its answer.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/platform/host/desktop/KorvaneCtl.h"
#include "tests/platform/host/desktop/PrivateMounts.h"
#include "tests/platform/host/desktop/ProgramOnDesktop.h"

namespace {

// A laptop's case and its battery at 15 %, running on it, over /sys/class.
const char* const kLowBatteryLaptop = R"(set -e
mount -t tmpfs korvane-power /sys/class
mkdir -p /sys/class/dmi/id /sys/class/power_supply/BAT0
echo 9 > /sys/class/dmi/id/chassis_type
cd /sys/class/power_supply/BAT0
echo Battery > type
echo 1 > present
echo 15 > capacity
echo Discharging > status
exec "$@")";

// Ends a session below 50 %, asking first.
constexpr const char* kAskBelowHalf =
    "<key>Show Welcome Window</key><integer>0</integer>"
    "<key>End Session On Low Battery</key><integer>1</integer>"
    "<key>Always Ask to End For Low Battery</key><integer>1</integer>"
    "<key>Low Battery Percent</key><integer>50</integer>";

// The launch waits for the question of the session it started: the status
// item is in the panel all the while.
TEST(LowBatteryProgramTest, TheIconIsInThePanelWhileTheLaunchsQuestionWaits) {
    if (!privateMountsWork(kLowBatteryLaptop)) GTEST_SKIP() << "no private mount namespace on this machine";
    const std::string preferences = std::string(kAskBelowHalf) + "<key>Start Session At Launch</key><integer>1</integer>";
    ProgramOnDesktop desktop({"logind", "sni-watcher"}, preferences.c_str());
    ASSERT_TRUE(desktop.ready());
    const auto korvane = desktop.start({"NO_AT_BRIDGE=1"}, inPrivateMounts(kLowBatteryLaptop));
    ASSERT_TRUE(korvane->started());

    EXPECT_EQ(desktop.buses.run("wait_for(panel_item) is not None"), "OK True");
    korvane->readAvailableLog();
    EXPECT_EQ(korvane->count("Korvane is running"), 0) << "the question was not waiting: " << korvane->log();
    EXPECT_EQ(korvane->count("An alert nobody can answer was cancelled"), 0) << korvane->log();
    const int status = korvane->stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane->log();
}

// The session korvane-ctl starts raises the question: the script has its
// answer at once, not when the person answers.
TEST(LowBatteryProgramTest, AScriptsStartIsAnsweredWhileTheQuestionItRaisedWaits) {
    if (!privateMountsWork(kLowBatteryLaptop)) GTEST_SKIP() << "no private mount namespace on this machine";
    // Mapped to root in a namespace of its own, the program is not its
    // callers' user, and refuses them.
    if (geteuid() != 0) GTEST_SKIP() << "scripts reach the program in a user namespace only as root";
    ProgramOnDesktop desktop({"logind"}, kAskBelowHalf);
    ASSERT_TRUE(desktop.ready());
    const auto korvane = desktop.start({"NO_AT_BRIDGE=1"}, inPrivateMounts(kLowBatteryLaptop));
    ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();

    const auto started = std::chrono::steady_clock::now();
    const auto answer = ctl(desktop.buses.sessionAddress(), {"start new session"});
    // korvane-ctl gives up after 25 s; a loaded machine answers well within 15.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    EXPECT_EQ(answer.exitCode, 0) << answer.err << korvane->log();
    EXPECT_EQ(answer.out, "true\n");
    // The question holds the session until the person answers it.
    EXPECT_EQ(ctl(desktop.buses.sessionAddress(), {"session is active"}).out, "true\n") << korvane->log();
    korvane->readAvailableLog();
    EXPECT_EQ(korvane->count("An alert nobody can answer was cancelled"), 0) << korvane->log();
    const int status = korvane->stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane->log();
}

}  // namespace
