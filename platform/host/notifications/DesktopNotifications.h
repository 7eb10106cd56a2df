#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/dbus/BusThread.h"

namespace platform::ui {
class UserNotificationCenter;
struct UserNotification;
}  // namespace platform::ui

namespace platform::host {

// Shows the application's notifications through the desktop's notification
// server: each presented notification is sent with Notify (its subtitle
// folded into the body), a removed one is closed with CloseNotification,
// and a click (ActionInvoked) reaches the centre's delegate. The server's
// numbers are kept per identifier so that "remove all" can close them.
class DesktopNotifications {
public:
    // Null when no notification server answers on the session bus.
    static std::unique_ptr<DesktopNotifications> make(dbus::BusThread& bus, ui::UserNotificationCenter& center);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // The body shown: the subtitle, if any, on the line above the text.
    static std::string body(const ui::UserNotification& notification);

    std::size_t shownCount() const { return shown_.size(); }

private:
    DesktopNotifications(dbus::BusThread& bus, ui::UserNotificationCenter& center) : bus_(bus), center_(center) {}
    void present(const ui::UserNotification& notification);
    void remove(const ui::UserNotification& notification);
    // The server's answer to Notify: its number, nullopt when it showed nothing.
    void shown(const std::string& identifier, std::optional<std::uint32_t> number);
    void close(std::uint32_t id);
    void invoked(std::uint32_t id);
    void closed(std::uint32_t id);

    dbus::BusThread& bus_;
    ui::UserNotificationCenter& center_;
    std::map<std::string, std::uint32_t, std::less<>> shown_;  // identifier → server's number
    std::map<std::string, bool, std::less<>> awaited_;         // sent, no number yet → removed meanwhile
    std::shared_ptr<DesktopNotifications*> self_ = std::make_shared<DesktopNotifications*>(this);
};

}  // namespace platform::host
