// Without a panel that shows status items a person reaches Korvane by
// starting it again: the running one says once that no panel shows its icon,
// and a second start asks it over the session bus to show its Preferences
// window; a start by the login helper opens nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/platform/host/desktop/ProgramOnDesktop.h"

namespace {

constexpr const char* kSecondStartEnds = "Korvane is already running for this user; this start ends here";
constexpr const char* kNoPanel = "No panel shows status items now";
constexpr const char* kAsked = "The running Korvane was asked to show its Preferences window";
constexpr const char* kPreferences = "Korvane Preferences";
constexpr const char* kBroughtForward = "Brought the window forward with the launcher's activation token ";

TEST(ReopenProgramTest, ASecondStartShowsThePreferencesOfTheRunningKorvaneAndALoginStartOpensNothing) {
    // No watcher: no panel shows status items.
    ProgramOnDesktop desktop({"logind", "screensaver"});
    ASSERT_TRUE(desktop.ready());
    const auto first = desktop.start();
    ASSERT_TRUE(first->waitForLog("Korvane is running")) << first->log();
    EXPECT_FALSE(desktop.showsWithin(kPreferences, std::chrono::seconds(1)));

    // The login helper starts Korvane as the desktop's login does.
    const auto helper = std::filesystem::path(KORV_PROGRAM_PATH).parent_path() / "libexec" / "korvane-login-helper";
    const auto atLogin = desktop.start({}, {helper.string()});
    ASSERT_TRUE(atLogin->waitForLog(kSecondStartEnds)) << atLogin->log();
    EXPECT_FALSE(desktop.showsWithin(kPreferences, std::chrono::seconds(2))) << first->log();
    EXPECT_EQ(atLogin->count(kAsked), 0) << atLogin->log();

    // A person starts it from the desktop's menu, whose launcher gives the
    // start a token that lets its window come to the front.
    const auto again = desktop.start({"DESKTOP_STARTUP_ID=launcher-1_TIME42"});
    const int status = again->waitForExit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << again->log();
    EXPECT_EQ(again->count(kSecondStartEnds), 1) << again->log();
    EXPECT_EQ(again->count(kAsked), 1) << again->log();
    EXPECT_TRUE(desktop.showsWithin(kPreferences, std::chrono::seconds(30))) << first->log();
    EXPECT_TRUE(first->waitForLog(std::string(kBroughtForward) + "launcher-1_TIME42")) << first->log();

    // In a Wayland session the launcher's activation token is the one that counts.
    const auto onWayland =
        desktop.start({"DESKTOP_STARTUP_ID=launcher-2_TIME43", "XDG_ACTIVATION_TOKEN=wayland-token-2"});
    EXPECT_EQ(onWayland->waitForExit(), 0) << onWayland->log();
    EXPECT_TRUE(first->waitForLog(std::string(kBroughtForward) + "wayland-token-2")) << first->log();

    first->readAvailableLog();
    EXPECT_EQ(first->count(kNoPanel), 1) << first->log();
    const int firstStatus = first->stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << firstStatus << first->log();
}

}  // namespace
