// Without a panel that shows status items a person reaches Korvane by
// starting it again: the running one says once that no panel shows its icon,
// and a second start asks it over the session bus to show its Preferences
// window; a start by the login helper opens nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/XvfbDisplay.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/RunningKorvane.h"
#include "tests/platform/host/desktop/TopLevelTitles.h"

namespace {

constexpr const char* kAlreadyRunning = "Korvane is already running for this user; this start ends here";
constexpr const char* kNoPanel = "No panel shows status items now";
constexpr const char* kAsked = "The running Korvane was asked to show its Preferences window";

// Whether the Preferences window is on the display within the time.
bool preferencesShownWithin(const std::string& display, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        const auto titles = topLevelTitles(display);
        if (std::find(titles.begin(), titles.end(), "Korvane Preferences") != titles.end()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

TEST(ReopenProgramTest, ASecondStartShowsThePreferencesOfTheRunningKorvaneAndALoginStartOpensNothing) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ready());
    // No watcher: no panel shows status items.
    DesktopBuses buses({"logind", "screensaver"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    writePreferences(home, "<key>Show Welcome Window</key><integer>0</integer>");
    const std::vector<std::string> desktop{"DISPLAY=" + display.name()};
    RunningKorvane first(home, buses.systemAddress(), buses.sessionAddress(), desktop);
    ASSERT_TRUE(first.waitForLog("Korvane is running")) << first.log();
    EXPECT_FALSE(preferencesShownWithin(display.name(), std::chrono::seconds(1)));

    // The login helper starts Korvane as the desktop's login does.
    const auto helper = std::filesystem::path(KORV_PROGRAM_PATH).parent_path() / "libexec" / "korvane-login-helper";
    RunningKorvane atLogin(home, buses.systemAddress(), buses.sessionAddress(), desktop, {helper.string()});
    ASSERT_TRUE(atLogin.waitForLog(kAlreadyRunning)) << atLogin.log();
    EXPECT_FALSE(preferencesShownWithin(display.name(), std::chrono::seconds(2))) << first.log();
    EXPECT_EQ(atLogin.count(kAsked), 0) << atLogin.log();

    // A person starts it from the desktop's menu.
    RunningKorvane again(home, buses.systemAddress(), buses.sessionAddress(), desktop);
    const int status = again.waitForExit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << again.log();
    EXPECT_EQ(again.count(kAlreadyRunning), 1) << again.log();
    EXPECT_EQ(again.count(kAsked), 1) << again.log();
    EXPECT_TRUE(preferencesShownWithin(display.name(), std::chrono::seconds(10))) << first.log();

    first.readAvailableLog();
    EXPECT_EQ(first.count(kNoPanel), 1) << first.log();
    const int firstStatus = first.stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << firstStatus << first.log();
}

}  // namespace
