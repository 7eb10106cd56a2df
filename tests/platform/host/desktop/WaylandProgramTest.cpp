// The real program on a Wayland compositor with no X display beside it: the
// preferences window chosen in the panel's menu must reach the compositor's
// screen, photographed by the compositor itself.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/WestonDisplay.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

std::filesystem::path screenshotPath(const std::string& name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots" /
           (name + ".png");
}

TEST(PanelProgramTest, ThePreferencesWindowOpensFromThePanelMenuOnWayland) {
    WestonDisplay display(800, 600);
    if (!display.ready()) GTEST_SKIP() << display.whyNot();
    DesktopBuses buses({"logind", "screensaver", "sni-watcher"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    writePreferences(home, "<key>Show Welcome Window</key><integer>0</integer>");
    auto environment = display.environment();
    environment.push_back("GDK_BACKEND=wayland");
    environment.push_back("NO_AT_BRIDGE=1");  // the private session bus has no accessibility bus
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress(), environment);
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    ASSERT_EQ(buses.run("wait_for(panel_item) is not None"), "OK True") << korvane.log();
    const auto bare = display.screenshot(screenshotPath("wayland-before-preferences"));
    ASSERT_EQ(bare.width, 800) << display.log();
    EXPECT_LT(bare.pixelsOtherThan(WestonDisplay::kBackground), 800 * 600 / 100);  // the pointer alone

    ASSERT_EQ(buses.run("panel_choose('Preferences…')"), "OK True");
    // Once drawn, the window covers more than half the screen (an alert would cover less).
    const long half = 800L * 600L / 2;
    WestonDisplay::Picture shown;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = display.screenshot(screenshotPath("wayland-preferences"));
    } while (shown.pixelsOtherThan(WestonDisplay::kBackground) < half && std::chrono::steady_clock::now() < end);
    EXPECT_GE(shown.pixelsOtherThan(WestonDisplay::kBackground), half) << korvane.log() << display.log();

    const int status = korvane.stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << korvane.log();
    for (const char* alarming : {"CRITICAL", "WARNING", "No display to show windows on"}) {
        EXPECT_EQ(korvane.log().find(alarming), std::string::npos) << korvane.log();
    }
}

// A compositor named in the environment that is not there is told at launch,
// as a silent X display is; the panel item stays.
TEST(PanelProgramTest, AWaylandDisplayThatDoesNotAnswerIsToldAtLaunch) {
    DesktopBuses buses({"logind", "screensaver", "sni-watcher"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    TemporaryFolder runtime;
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress(),
                           {"WAYLAND_DISPLAY=wayland-gone", "XDG_RUNTIME_DIR=" + runtime.path().string()});
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    EXPECT_NE(korvane.log().find("No display to show windows on"), std::string::npos) << korvane.log();
    EXPECT_EQ(buses.run("wait_for(panel_item) is not None"), "OK True") << korvane.log();
    const int status = korvane.stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << korvane.log();
}

}  // namespace
