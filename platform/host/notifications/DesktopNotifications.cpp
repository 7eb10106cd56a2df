#include "platform/host/notifications/DesktopNotifications.h"

#include <optional>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/logind/Logind.h"
#include "platform/ui/UserNotificationCenter.h"

namespace platform::host {

namespace {
constexpr const char* kNotificationService = "org.freedesktop.Notifications";
constexpr const char* kNotificationPath = "/org/freedesktop/Notifications";

// The server plays a notification's sound by its name in the desktop's sound
// theme; the system's default is the theme's notification sound.
std::string soundHint(const std::optional<std::string>& soundName) {
    if (!soundName || soundName->empty()) return {};
    return *soundName == ui::UserNotification::kDefaultSoundName ? "message-new-instant" : *soundName;
}
}  // namespace

std::unique_ptr<DesktopNotifications> DesktopNotifications::make(dbus::BusConnections& bus,
                                                                 ui::UserNotificationCenter& center) {
    if (!dbus::hasOwner(bus, dbus::BusKind::Session, kNotificationService)) return nullptr;
    std::unique_ptr<DesktopNotifications> shown(new DesktopNotifications(bus, center));
    RunLoop& loop = bus.mainLoop();
    std::weak_ptr<DesktopNotifications*> self = shown->self_;
    for (const bool invoked : {true, false}) {
        bus.subscribe(dbus::BusKind::Session, "", kNotificationPath, kNotificationService, invoked ? "ActionInvoked" : "NotificationClosed",
                      [&loop, self, invoked](sd_bus_message* signal) {
                          std::uint32_t id = 0;
                          if (sd_bus_message_read(signal, "u", &id) < 0) return;
                          loop.post([self, invoked, id] {
                              auto notifications = self.lock();
                              if (!notifications) return;
                              if (invoked) {
                                  (*notifications)->invoked(id);
                              } else {
                                  (*notifications)->closed(id);
                              }
                          });
                      });
    }
    center.setPresenter([raw = shown.get()](const ui::UserNotification& n) { raw->present(n); });
    center.setRemover([raw = shown.get()](const ui::UserNotification& n) { raw->remove(n); });
    return shown;
}

DesktopNotifications::~DesktopNotifications() {
    center_.setPresenter(nullptr);
    center_.setRemover(nullptr);
    // The application's notifications leave with it.
    for (const auto& shown : shown_) close(shown.second);
}

void DesktopNotifications::close(std::uint32_t id) {
    bus_.send(dbus::BusKind::Session, {kNotificationService, kNotificationPath, kNotificationService, "CloseNotification", [id](sd_bus_message* message) {
                                           return sd_bus_message_append(message, "u", id);
                                       }});
}

std::string DesktopNotifications::body(const ui::UserNotification& notification) {
    if (!notification.subtitle || notification.subtitle->empty()) return notification.informativeText;
    if (notification.informativeText.empty()) return *notification.subtitle;
    return *notification.subtitle + "\n" + notification.informativeText;
}

void DesktopNotifications::present(const ui::UserNotification& notification) {
    // No replaced number, no icon, the default action, the sound as the only hint, the server's own time-out.
    dbus::MethodCall notify{kNotificationService, kNotificationPath, kNotificationService, "Notify",
                            [title = notification.title, body = body(notification),
                             sound = soundHint(notification.soundName)](sd_bus_message* message) {
                                return sound.empty()
                                           ? sd_bus_message_append(message, "susssasa{sv}i", logind::kWho, 0u, "",
                                                                   title.c_str(), body.c_str(), 2, "default", "Show",
                                                                   0, -1)
                                           : sd_bus_message_append(message, "susssasa{sv}i", logind::kWho, 0u, "",
                                                                   title.c_str(), body.c_str(), 2, "default", "Show",
                                                                   1, "sound-name", "s", sound.c_str(), -1);
                            }};
    awaited_[notification.identifier] = false;
    bus_.send<std::optional<std::uint32_t>>(
        dbus::BusKind::Session, std::move(notify),
        [](const dbus::Reply& reply) -> std::optional<std::uint32_t> {
            std::uint32_t number = 0;
            if (!reply || sd_bus_message_read(reply.message.get(), "u", &number) < 0) return std::nullopt;
            return number;
        },
        [self = std::weak_ptr<DesktopNotifications*>(self_), identifier = notification.identifier](auto number) {
            const auto alive = self.lock();
            if (alive) (*alive)->shown(identifier, number);
        });
}

void DesktopNotifications::shown(const std::string& identifier, std::optional<std::uint32_t> number) {
    const auto awaited = awaited_.find(identifier);
    const bool removed = awaited != awaited_.end() && awaited->second;
    if (awaited != awaited_.end()) awaited_.erase(awaited);
    if (!number) return;
    if (removed) {
        close(*number);
    } else {
        shown_[identifier] = *number;
    }
}

void DesktopNotifications::remove(const ui::UserNotification& notification) {
    // One still on its way to the server is closed when its number comes.
    if (const auto awaited = awaited_.find(notification.identifier); awaited != awaited_.end()) awaited->second = true;
    const auto found = shown_.find(notification.identifier);
    if (found == shown_.end()) return;
    close(found->second);
    shown_.erase(found);
}

void DesktopNotifications::invoked(std::uint32_t id) {
    for (const auto& [identifier, number] : shown_) {
        if (number == id) {
            center_.activate(identifier);
            return;
        }
    }
}

void DesktopNotifications::closed(std::uint32_t id) {
    std::erase_if(shown_, [id](const auto& entry) { return entry.second == id; });
}

}  // namespace platform::host
