// Notifications through the desktop's notification server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/notifications/DesktopNotifications.h"
#include "platform/ui/UserNotificationCenter.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

struct ClickedNotifications : platform::ui::UserNotificationCenterDelegate {
    void didActivateNotification(platform::ui::UserNotificationCenter&,
                                 const platform::ui::UserNotification& notification) override {
        clicked.push_back(notification.identifier);
    }
    std::vector<std::string> clicked;
};

platform::ui::UserNotification notification(std::string identifier, std::optional<std::string> subtitle) {
    platform::ui::UserNotification n;
    n.identifier = std::move(identifier);
    n.title = "Session ended";
    n.subtitle = std::move(subtitle);
    n.informativeText = "Korvane let the machine sleep again";
    return n;
}

TEST(DesktopNotificationsTest, SentClosedAndClickedThroughTheServer) {
    HostOnBuses host({"notifications"}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.userNotifications);
    auto& center = *host.platform.userNotifications;
    ClickedNotifications delegate;
    center.setDelegate(&delegate);
    auto shown = platform::host::DesktopNotifications::make(*host.bus, center);
    ASSERT_TRUE(shown);

    center.deliver(notification("a", "Trigger: Office"));
    center.deliver(notification("b", std::nullopt));
    // The server's numbers come back on the main loop.
    ASSERT_TRUE(host.runUntil([&] { return shown->shownCount() == 2; }));
    EXPECT_EQ(host.buses.run("[c[3:5] for c in calls('notifications', 'Notify')]"),
              "OK [['Session ended', 'Trigger: Office\\nKorvane let the machine sleep again'], "
              "['Session ended', 'Korvane let the machine sleep again']]");

    // The server numbers them from 1: a click on the second reaches the delegate.
    ASSERT_EQ(host.buses.run("mocks['notifications'].EmitSignal('org.freedesktop.Notifications', 'ActionInvoked', "
                             "'us', [dbus.UInt32(2), 'default'], dbus_interface=MOCK)"),
              "OK None");
    ASSERT_TRUE(host.runUntil([&] { return !delegate.clicked.empty(); }));
    EXPECT_EQ(delegate.clicked, std::vector<std::string>{"b"});

    center.removeAllDeliveredNotifications();
    EXPECT_EQ(host.buses.run("wait_for(lambda: len(calls('notifications', 'CloseNotification')) == 2)"), "OK True");
    EXPECT_EQ(host.buses.run("sorted(calls('notifications', 'CloseNotification'))"), "OK [[1], [2]]");
    EXPECT_EQ(shown->shownCount(), 0u);
}

// Korvane's notifications leave the screen with it, also one just removed.
TEST(DesktopNotificationsTest, WhatIsStillShownIsClosedWhenTheProgramGoes) {
    HostOnBuses host({"notifications"}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.userNotifications);
    auto& center = *host.platform.userNotifications;
    auto shown = platform::host::DesktopNotifications::make(*host.bus, center);
    ASSERT_TRUE(shown);
    center.deliver(notification("a", std::nullopt));
    center.deliver(notification("b", std::nullopt));
    ASSERT_TRUE(host.runUntil([&] { return shown->shownCount() == 2; }));
    center.removeDeliveredNotification("a");

    shown.reset();
    EXPECT_EQ(host.buses.run("sorted(wait_for(lambda: len(calls('notifications', 'CloseNotification')) == 2 and "
                             "calls('notifications', 'CloseNotification')))"),
              "OK [[1], [2]]");
}

}  // namespace
