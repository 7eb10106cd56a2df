// A desktop's screen saver installed but not running (its service file on the
// session bus, nobody owning its name): asking which screen saver answers
// starts none, so the launch never waits for one that does not come.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/screensaver/DesktopScreenSaver.h"
#include "tests/platform/host/desktop/PrivateBusDaemon.h"

namespace {

TEST(ScreenSaverProbeTest, AnInstalledScreenSaverThatDoesNotRunIsNotStarted) {
    PrivateBusDaemon session({{"org.gnome.ScreenSaver", "exit 0"}, {"org.freedesktop.ScreenSaver", "exit 0"}});
    ASSERT_TRUE(session.ready());
    setenv("DBUS_SESSION_BUS_ADDRESS", session.address().c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/korvane-test-bus", 1);
    platform::RealClock clock;
    platform::Log log{platform::Log::Sink::Capture};
    platform::RunLoop loop{clock, log};
    platform::NotificationCenter distributed;
    {
        platform::host::dbus::BusConnections bus(loop, log);
        ASSERT_TRUE(bus.connected(platform::host::dbus::BusKind::Session));
        EXPECT_EQ(platform::host::DesktopScreenSaver::make(bus, distributed), nullptr);
    }
    EXPECT_FALSE(session.started("org.gnome.ScreenSaver"));
    EXPECT_FALSE(session.started("org.freedesktop.ScreenSaver"));
}

}  // namespace
