// A desktop's screen saver installed but not running (its service file on the
// session bus, nobody owning its name, its start slow): asking which screen
// saver answers starts none and holds nothing up; once another client starts
// it, it answers and is used.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/screensaver/DesktopScreenSaver.h"
#include "platform/system/ScreenSaver.h"
#include "tests/platform/host/desktop/PrivateBusDaemon.h"

namespace {

namespace dbus = platform::host::dbus;

constexpr const char* kGnome = "org.gnome.ScreenSaver";
constexpr const char* kFreedesktop = "org.freedesktop.ScreenSaver";

TEST(ScreenSaverProbeTest, AnInstalledScreenSaverIsNotStartedAndIsUsedOnceAnotherClientStartsIt) {
    PrivateBusDaemon session({{kGnome, "sleep 1; exec /usr/bin/python3 -m dbusmock --template gnome_screensaver"},
                              {kFreedesktop, "exit 0"}});
    ASSERT_TRUE(session.ready());
    setenv("DBUS_SESSION_BUS_ADDRESS", session.address().c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/korvane-test-bus", 1);
    platform::RealClock clock;
    platform::Log log{platform::Log::Sink::Capture};
    platform::RunLoop loop{clock, log};
    platform::NotificationCenter distributed;
    const auto runUntil = [&loop](const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < end) loop.runFor(0.02);
        return condition();
    };
    {
        dbus::BusConnections bus(loop, log);
        ASSERT_TRUE(bus.connected(dbus::BusKind::Session));
        platform::host::DesktopScreenSaver saver(bus, distributed, log);
        EXPECT_FALSE(saver.start()) << "no answer has come yet";
        ASSERT_TRUE(runUntil([&] { return log.contains("No screen saver answers on this desktop"); }));
        EXPECT_FALSE(session.started(kGnome));
        EXPECT_FALSE(session.started(kFreedesktop));

        bus.send(dbus::BusKind::Session, {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                          "StartServiceByName",
                                          [](sd_bus_message* call) { return sd_bus_message_append(call, "su", kGnome, 0u); },
                                          dbus::AnswerWait::UntilAnswered});
        ASSERT_TRUE(runUntil([&] { return saver.service() == kGnome; }));
        EXPECT_TRUE(log.contains(std::string("The desktop's screen saver answers now: ") + kGnome));
        std::vector<std::string> notices;
        distributed.addObserver("", nullptr, [&](const platform::Notification& n) { notices.push_back(n.name); });
        EXPECT_TRUE(saver.start());
        ASSERT_TRUE(runUntil([&] { return !notices.empty(); }));
        EXPECT_EQ(notices, std::vector<std::string>{std::string(platform::system::kScreenSaverDidStartNotification)});
    }
    EXPECT_FALSE(session.started(kFreedesktop));
}

}  // namespace
