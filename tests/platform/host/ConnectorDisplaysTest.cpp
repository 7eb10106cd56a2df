// Displays from the kernel's connectors: a fixture laptop with a monitor,
// then the monitor unplugged while followed.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/displays/ConnectorDisplays.h"
#include "platform/ui/Screens.h"
#include "platform/host/displays/RandrMonitors.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/XSettingsManager.h"
#include "tests/platform/host/XvfbDisplay.h"

// After the test framework and our headers, which have names X defines as macros.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

using platform::host::ConnectorDisplays;

std::filesystem::path drmFixture() {
    return std::filesystem::path(KORV_SOURCE_DIR) / "tests" / "fixtures" / "drm" / "laptop-and-monitor";
}

// The fixture folder is a machine root with a sys/class/drm tree; the last test copies it into a
// temporary folder and rewrites one connector's status there.
TEST(ConnectorDisplaysTest, ConnectedConnectorsWithThePanelFirstAndBuiltIn) {
    const auto connectors = platform::host::readDrmConnectors(drmFixture());
    // Only connected connectors are returned. The built-in panel comes first, so index 0 is eDP-1
    // whatever order the folder lists them in.
    ASSERT_EQ(connectors.size(), 2u);
    EXPECT_EQ(connectors[0].name, "eDP-1");
    EXPECT_EQ(connectors[0].id, 77u);
    EXPECT_TRUE(connectors[0].builtin);
    EXPECT_EQ(connectors[1].name, "HDMI-A-1");
    EXPECT_FALSE(connectors[1].builtin);
    EXPECT_EQ(connectors[1].width, 2560);

    ConnectorDisplays displays(drmFixture());
    // The main display is the built-in connector's id, 77, not the first index or the widest
    // screen.
    EXPECT_EQ(displays.mainDisplay(), 77u);
    ASSERT_EQ(displays.screens().size(), 2u);
    EXPECT_TRUE(displays.isBuiltin(77));
    EXPECT_FALSE(displays.isBuiltin(displays.screens()[1]));
    EXPECT_FALSE(displays.isInMirrorSet(77));

    const auto screens = ConnectorDisplays::screensFor(connectors);
    EXPECT_EQ(screens[0].frame, (platform::graphics::Rect{0, 0, 1920, 1200}));
    // Only the main screen's visible frame is shortened, here from 1200 to 1176. The next test
    // shows a second screen keeping its full frame.
    EXPECT_EQ(screens[0].visibleFrame, (platform::graphics::Rect{0, 0, 1920, 1176}));
    // The monitor follows the panel at x = 1920, the panel's width.
    EXPECT_EQ(screens[1].frame, (platform::graphics::Rect{1920, 0, 2560, 1440}));
}

TEST(ConnectorDisplaysTest, TheServersPlacesTurnIntoScreenSpaceFromTheMainScreen) {
    // The main screen right of a taller one whose top is 200 pixels higher.
    platform::host::DisplayConnector main{1, "eDP-1", true, false, 1920, 1080, std::pair{2560, 200}};
    platform::host::DisplayConnector left{2, "DP-1", false, false, 2560, 1440, std::pair{0, 0}};
    const auto screens = ConnectorDisplays::screensFor({main, left});
    EXPECT_EQ(screens[0].frame, (platform::graphics::Rect{0, 0, 1920, 1080}));
    // Server y grows downwards and screen y is measured from the main screen's bottom. The main
    // screen's bottom is 200 + 1080 = 1280 and the left screen's is 0 + 1440 = 1440, so its y is
    // 1280 − 1440 = −160. Its x is 0 − 2560 = −2560.
    EXPECT_EQ(screens[1].frame, (platform::graphics::Rect{-2560, -160, 2560, 1440}));
    EXPECT_EQ(screens[1].visibleFrame, screens[1].frame);
}

// At a toolkit scale of 2 (a point of two pixels) the screens are in the
// points the windows placed on them are measured in, so a window centred on
// the main screen is centred on it.
TEST(ConnectorDisplaysTest, TheScreensAreInPointsAtTheToolkitsScale) {
    platform::host::DisplayConnector main{1, "eDP-1", true, false, 2560, 1600, std::pair{0, 0}};
    platform::host::DisplayConnector right{2, "DP-1", false, false, 3840, 2160, std::pair{2560, 0}};
    const auto screens = ConnectorDisplays::screensFor({main, right}, 2);
    EXPECT_EQ(screens[0].frame, (platform::graphics::Rect{0, 0, 1280, 800}));
    EXPECT_EQ(screens[0].visibleFrame, (platform::graphics::Rect{0, 0, 1280, 776}));
    // Pixels are halved: x 2560/2 = 1280, width 3840/2 = 1920, and y (1600 − 2160)/2 = −280. The
    // main screen's visible frame loses the same 24 as at scale 1 (800 to 776), so that amount is
    // not scaled.
    EXPECT_EQ(screens[1].frame, (platform::graphics::Rect{1280, -280, 1920, 1080}));

    XvfbDisplay xvfb(2560, 1600);
    if (!xvfb.ready()) GTEST_SKIP() << "no virtual X display here";
    platform::RealClock clock;
    platform::Log log(platform::Log::Sink::Capture);
    platform::RunLoop loop(clock, log);
    platform::NotificationCenter local;
    // Each call builds fresh screens from the RandR monitors and follows the scale from gdkScale
    // and, when given, the manager. It runs the loop for up to five seconds until the main width
    // is 2560 divided by factor, then returns that width. It returns −1 when no monitors open.
    const auto widthWith = [&](const char* gdkScale, XSettingsManager* manager, const char* factor) {
        platform::ui::Screens shown(local);
        auto monitors = platform::host::openRandrMonitors();
        if (!monitors) return -1.0;
        ConnectorDisplays displays(std::move(*monitors));
        displays.follow(loop, shown);
        displays.followToolkitScale(loop, xvfb.name().c_str(), gdkScale);
        if (manager != nullptr) manager->set(factor);
        const double wanted = 2560.0 / std::atoi(factor);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (shown.screens()[0].frame.width != wanted && std::chrono::steady_clock::now() < end) loop.runFor(0.02);
        return shown.screens()[0].frame.width;
    };
    // The environment's word first, as the toolkit takes it.
    EXPECT_EQ(widthWith("2", nullptr, "2"), 1280);
    EXPECT_EQ(widthWith("", nullptr, "1"), 2560);
    // Else the settings manager's, followed as it changes.
    XSettingsManager manager(xvfb.name(), "Gdk/WindowScalingFactor", XSettingsManager::Kind::WholeNumber);
    // The manager publishes Gdk/WindowScalingFactor as 2 from here on, so later calls without an
    // environment value can read it.
    manager.start("2");
    {
        // Taken at once: the windows centred at launch are placed before the loop runs.
        platform::ui::Screens shown(local);
        auto monitors = platform::host::openRandrMonitors();
        ASSERT_TRUE(monitors);
        ConnectorDisplays displays(std::move(*monitors));
        displays.follow(loop, shown);
        displays.followToolkitScale(loop, xvfb.name().c_str(), nullptr);
        // This is checked before the loop runs even once, so followToolkitScale must read the
        // manager's value during the call itself.
        EXPECT_EQ(shown.screens()[0].frame.width, 1280) << "the settings manager's scale came only with the loop";
    }
    // With no environment value, the running manager's 2 applies.
    EXPECT_EQ(widthWith(nullptr, nullptr, "2"), 1280);
    // The manager switched to 1 is followed back to the full 2560.
    EXPECT_EQ(widthWith(nullptr, &manager, "1"), 2560);
    EXPECT_EQ(widthWith("1", &manager, "1"), 2560);
}

TEST(ConnectorDisplaysTest, TheMonitorsOfAnXDisplay) {
    XvfbDisplay xvfb(1024, 768);
    if (!xvfb.ready()) GTEST_SKIP() << "no virtual X display here";
    auto monitors = platform::host::openRandrMonitors();
    ASSERT_TRUE(monitors);
    ConnectorDisplays displays(std::move(*monitors));
    ASSERT_EQ(displays.screens().size(), 1u);
    const auto main = *displays.mainDisplay();
    EXPECT_FALSE(displays.isBuiltin(main));
    EXPECT_FALSE(displays.isInMirrorSet(main));
    // Right after opening, nothing has changed, so refresh reports false.
    EXPECT_FALSE(displays.refresh());
}

TEST(ConnectorDisplaysTest, AMonitorChangedOnTheXDisplayIsSeenFromItsEventsWithoutAPoll) {
    XvfbDisplay xvfb(1024, 768);
    if (!xvfb.ready()) GTEST_SKIP() << "no virtual X display here";
    auto monitors = platform::host::openRandrMonitors();
    ASSERT_TRUE(monitors);
    platform::RealClock clock;
    platform::Log log(platform::Log::Sink::Capture);
    platform::RunLoop loop(clock, log);
    platform::NotificationCenter local;
    platform::ui::Screens screens(local);
    // ChangeEvents::X makes the displays follow the server's RandR events, which the 1.5-second
    // wait below relies on.
    ConnectorDisplays displays(std::move(*monitors), ConnectorDisplays::ChangeEvents::X);
    displays.follow(loop, screens);
    ASSERT_EQ(screens.screens().size(), 1u);
    ASSERT_EQ(screens.screens()[0].frame.width, 1024);

    // Another client switches the monitor to a smaller mode of its own making.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_TRUE(other);
    const Window root = DefaultRootWindow(other);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(other, root);
    ASSERT_TRUE(resources && resources->noutput > 0 && resources->ncrtc > 0);
    char name[] = "800x600";
    XRRModeInfo mode{};
    mode.width = 800;
    mode.height = 600;
    mode.hTotal = 800;
    mode.vTotal = 600;
    // With totals equal to the visible size, the refresh is dotClock / (hTotal × vTotal) = 800 ×
    // 600 × 60 / (800 × 600) = 60 Hz.
    mode.dotClock = 800 * 600 * 60;
    mode.name = name;
    // The length excludes the terminating null, so it is 7 here.
    mode.nameLength = sizeof name - 1;
    const RRMode smaller = XRRCreateMode(other, root, &mode);
    XRRAddOutputMode(other, resources->outputs[0], smaller);
    // Zero is RandR's success status; the first output is driven by the first CRTC at 0,0 in the
    // new mode.
    EXPECT_EQ(XRRSetCrtcConfig(other, resources, resources->crtcs[0], CurrentTime, 0, 0, smaller, RR_Rotate_0,
                               resources->outputs, 1),
              0);
    // XSync makes the server apply the change before this client closes, so the event reaches the
    // followed displays.
    XSync(other, False);
    XRRFreeScreenResources(resources);
    XCloseDisplay(other);

    // Well within the two seconds a poll would take.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (screens.screens()[0].frame.width != 800 && std::chrono::steady_clock::now() < end) loop.runFor(0.02);
    EXPECT_EQ(screens.screens()[0].frame.width, 800);
}

TEST(ConnectorDisplaysTest, NoConnectorsAndAnUnpluggedMonitorFollowed) {
    TemporaryFolder machine;
    EXPECT_FALSE(ConnectorDisplays::available(machine.path()));
    // An empty machine root has no connectors, and the constructor still succeeds, with no main
    // display.
    EXPECT_EQ(ConnectorDisplays(machine.path()).mainDisplay(), std::nullopt);

    std::filesystem::copy(drmFixture(), machine.path(), std::filesystem::copy_options::recursive);
    platform::VirtualClock clock;
    platform::Log log(platform::Log::Sink::Capture);
    // The virtual clock makes runFor advance time without waiting, so the polling is
    // deterministic.
    platform::RunLoop loop(clock, log);
    platform::NotificationCenter local;
    platform::ui::Screens screens(local);
    int changes = 0;
    local.addObserver(std::string(platform::ui::Screens::didChangeNotification), nullptr,
                      [&changes](const platform::Notification&) { ++changes; });
    ConnectorDisplays displays(machine.path());
    displays.follow(loop, screens);
    EXPECT_EQ(screens.screens().size(), 2u);
    // Following posts one change at once for the initial two screens.
    EXPECT_EQ(changes, 1);

    machine.write("sys/class/drm/card0-HDMI-A-1/status", "disconnected\n");
    // 2.5 seconds covers one poll, which rereads the status file and drops the unplugged monitor.
    loop.runFor(2.5);
    EXPECT_EQ(screens.screens().size(), 1u);
    EXPECT_EQ(displays.screens().size(), 1u);
    EXPECT_EQ(changes, 2);
    // Further polls find the same connectors and post nothing, so the count stays at 2.
    loop.runFor(4);
    EXPECT_EQ(changes, 2);  // nothing new, nothing posted
}

}  // namespace
