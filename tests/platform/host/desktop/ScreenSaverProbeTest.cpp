// A desktop's screen saver installed but not running (its service file on the
// session bus, nobody owning its name): asking which screen saver answers
// starts none, so the launch never waits for one that does not come.

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/screensaver/DesktopScreenSaver.h"
#include "tests/platform/host/desktop/OnPrivateBus.h"
#include "tests/platform/host/desktop/PrivateBusDaemon.h"

namespace {

TEST(ScreenSaverProbeTest, AnInstalledScreenSaverThatDoesNotRunIsNotStarted) {
    PrivateBusDaemon session({{"org.gnome.ScreenSaver", "exit 0"}, {"org.freedesktop.ScreenSaver", "exit 0"}});
    ASSERT_TRUE(session.ready());
    platform::NotificationCenter distributed;
    {
        OnPrivateBus program(session, platform::host::dbus::BusKind::Session);
        ASSERT_TRUE(program.bus.connected(platform::host::dbus::BusKind::Session));
        EXPECT_EQ(platform::host::DesktopScreenSaver::make(program.bus, distributed), nullptr);
    }
    EXPECT_FALSE(session.started("org.gnome.ScreenSaver"));
    EXPECT_FALSE(session.started("org.freedesktop.ScreenSaver"));
}

}  // namespace
