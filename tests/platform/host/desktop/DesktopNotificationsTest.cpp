// Notifications through the desktop's notification server.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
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

const platform::host::DesktopNotifications::Sender kSender{"com.qz.Korvane", "file:///opt/korvane/korvane.png"};

TEST(DesktopNotificationsTest, SentClosedAndClickedThroughTheServer) {
    HostOnBuses host({"notifications"}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.userNotifications);
    auto& center = *host.platform.userNotifications;
    ClickedNotifications delegate;
    center.setDelegate(&delegate);
    auto shown = platform::host::DesktopNotifications::make(*host.bus, center, kSender);
    ASSERT_TRUE(shown);

    center.deliver(notification("a", "Trigger: Office"));
    auto sounding = notification("b", std::nullopt);
    sounding.soundName = platform::ui::UserNotification::kDefaultSoundName;
    center.deliver(sounding);
    // The server's numbers come back on the main loop.
    ASSERT_TRUE(host.runUntil([&] { return shown->shownCount() == 2; }));
    // From Korvane, with its icon and its desktop entry (the sound, if any, beside it).
    EXPECT_EQ(host.buses.run("[c[0:5] + [c[6]] for c in calls('notifications', 'Notify')]"),
              "OK [['Korvane', 0, 'file:///opt/korvane/korvane.png', 'Session ended', "
              "'Trigger: Office.\\nKorvane let the machine sleep again', {'desktop-entry': 'com.qz.Korvane'}], "
              "['Korvane', 0, 'file:///opt/korvane/korvane.png', 'Session ended', "
              "'Korvane let the machine sleep again', "
              "{'desktop-entry': 'com.qz.Korvane', 'sound-name': 'message-new-instant'}]]");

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

// Korvane's notifications leave the screen with it: one the person
// dismissed is not closed again, one whose time ran out is (the desktop may
// keep it in its list), and one just removed is closed once.
TEST(DesktopNotificationsTest, WhatIsStillShownIsClosedWhenTheProgramGoes) {
    HostOnBuses host({"notifications"}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.userNotifications);
    auto& center = *host.platform.userNotifications;
    auto shown = platform::host::DesktopNotifications::make(*host.bus, center, kSender);
    ASSERT_TRUE(shown);
    for (const char* identifier : {"a", "b", "c"}) center.deliver(notification(identifier, std::nullopt));
    ASSERT_TRUE(host.runUntil([&] { return shown->shownCount() == 3; }));
    center.removeDeliveredNotification("a");
    // The server's own closes: 1 expired, 2 dismissed.
    for (const auto& [number, reason] : {std::pair{2, 1}, std::pair{3, 2}}) {
        ASSERT_EQ(host.buses.run("mocks['notifications'].EmitSignal('org.freedesktop.Notifications', "
                                 "'NotificationClosed', 'uu', [dbus.UInt32(" +
                                 std::to_string(number) + "), dbus.UInt32(" + std::to_string(reason) +
                                 ")], dbus_interface=MOCK)"),
                  "OK None");
    }
    ASSERT_TRUE(host.runUntil([&] { return shown->shownCount() == 1; }));

    shown.reset();
    EXPECT_EQ(host.buses.run("sorted(wait_for(lambda: len(calls('notifications', 'CloseNotification')) == 2 and "
                             "calls('notifications', 'CloseNotification')))"),
              "OK [[1], [2]]");
}

// A desktop shell busy drawing its banners answers Notify late, the
// notification on screen and in its list meanwhile: the number is waited for,
// however late, since only it lets the notification be taken away.
TEST(DesktopNotificationsTest, ANotificationAnsweredLateIsStillClosed) {
    HostOnBuses host({"notifications"}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.userNotifications);
    ASSERT_EQ(host.buses.run("slow_notifications(1.5)"), "OK None");
    auto& center = *host.platform.userNotifications;
    auto shown = platform::host::DesktopNotifications::make(*host.bus, center, kSender);
    ASSERT_TRUE(shown);
    for (const char* identifier : {"start", "end"}) center.deliver(notification(identifier, std::nullopt));
    ASSERT_TRUE(host.runUntil([&] { return shown->shownCount() == 2; }, std::chrono::seconds(20)));

    center.removeAllDeliveredNotifications();
    EXPECT_EQ(host.buses.run("wait_for(lambda: notifications_shown() == []) or notifications_shown()"), "OK True");
}

// A server that starts after Korvane shows what was said while there was
// none, but for what was taken back meanwhile.
TEST(DesktopNotificationsTest, WhatIsSaidBeforeTheServerStartsIsShownOnceItDoes) {
    HostOnBuses host({}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.userNotifications);
    auto& center = *host.platform.userNotifications;
    auto shown = platform::host::DesktopNotifications::make(*host.bus, center, kSender);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->serverPresent());
    for (const char* identifier : {"kept", "taken back"}) center.deliver(notification(identifier, std::nullopt));
    center.removeDeliveredNotification("taken back");

    ASSERT_EQ(host.buses.run("start('notifications')"), "OK None");
    ASSERT_TRUE(host.runUntil([&] { return shown->shownCount() == 1; }, std::chrono::seconds(20)));
    EXPECT_TRUE(shown->serverPresent());
    EXPECT_EQ(host.buses.run("len(calls('notifications', 'Notify'))"), "OK 1");
}

// A server the bus would start counts as there; when it cannot be started,
// the notification waits for a server that takes the name.
TEST(DesktopNotificationsTest, WhatAServerThatCannotBeStartedMissedIsShownByTheOneThatComes) {
    HostOnBuses host({}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.platform.userNotifications);
    ASSERT_EQ(host.buses.run("install_failing_notifications()"), "OK True");
    auto& center = *host.platform.userNotifications;
    auto shown = platform::host::DesktopNotifications::make(*host.bus, center, kSender);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->serverPresent());
    center.deliver(notification("kept", std::nullopt));
    // The bus tries to start the server and answers that it could not.
    host.runUntil([] { return false; }, std::chrono::seconds(2));

    ASSERT_EQ(host.buses.run("start('notifications')"), "OK None");
    ASSERT_TRUE(host.runUntil([&] { return shown->shownCount() == 1; }, std::chrono::seconds(20)));
    EXPECT_EQ(host.buses.run("len(calls('notifications', 'Notify'))"), "OK 1");
}

// Servers that show the body as one line run the subtitle into the text:
// the subtitle ends as a sentence.
TEST(DesktopNotificationsTest, TheBodyReadsAsSentences) {
    struct Case {
        std::optional<std::string> subtitle;
        std::string text;
        std::string body;
    };
    const Case cases[] = {
        {"Your timed session has run out", "Your computer will now sleep as usual.",
         "Your timed session has run out.\nYour computer will now sleep as usual."},
        {"Next reminder in 5 minutes", "", "Next reminder in 5 minutes."},
        {"Is the adapter connected?", "Korvane waits.", "Is the adapter connected?\nKorvane waits."},
        {"Waiting\u2026", "", "Waiting\u2026"},
        {"", "Display sleep: allowed", "Display sleep: allowed"},
        {std::nullopt, "No session is running", "No session is running"},
    };
    for (const Case& c : cases) {
        platform::ui::UserNotification n;
        n.subtitle = c.subtitle;
        n.informativeText = c.text;
        EXPECT_EQ(platform::host::DesktopNotifications::body(n), c.body);
    }
}

// The icon drawn beside Korvane's data, the largest there, as a file URI; the
// theme's icon of the entry's name where none is drawn.
TEST(DesktopNotificationsTest, TheSendersIconIsTheDrawnOneBesideTheData) {
    using Sender = platform::host::DesktopNotifications::Sender;
    TemporaryFolder folder;
    const auto share = folder.path() / "my share";
    std::filesystem::create_directories(share / "korvane");
    EXPECT_EQ(Sender::of("com.qz.Korvane", share / "korvane").icon, "com.qz.Korvane");
    for (const char* size : {"64x64", "256x256"}) {
        folder.write(std::string("my share/icons/hicolor/") + size + "/apps/com.qz.Korvane.png", "png");
    }
    const Sender sender = Sender::of("com.qz.Korvane", share / "korvane");
    EXPECT_EQ(sender.desktopEntry, "com.qz.Korvane");
    EXPECT_EQ(sender.icon,
              "file://" + folder.path().string() + "/my%20share/icons/hicolor/256x256/apps/com.qz.Korvane.png");
}

}  // namespace
