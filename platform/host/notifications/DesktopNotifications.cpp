#include "platform/host/notifications/DesktopNotifications.h"

#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/logind/Logind.h"
#include "platform/ui/UserNotificationCenter.h"

namespace platform::host {

namespace {
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// The server plays a notification's sound by its name in the desktop's sound
// theme; the system's default is the theme's notification sound.
std::string soundHint(const std::optional<std::string>& soundName) {
    if (!soundName || soundName->empty()) return {};
    return *soundName == ui::UserNotification::kDefaultSoundName ? "message-new-instant" : *soundName;
}
}  // namespace

std::unique_ptr<DesktopNotifications> DesktopNotifications::make(dbus::BusThread& bus,
                                                                 ui::UserNotificationCenter& center) {
    const bool answers = bus.call<bool>(dbus::BusKind::Session, [](sd_bus* connection) {
                                return std::optional<bool>(dbus::hasOwner(connection, kService));
                            }).value_or(false);
    if (!answers) return nullptr;
    std::unique_ptr<DesktopNotifications> shown(new DesktopNotifications(bus, center));
    RunLoop& loop = bus.mainLoop();
    std::weak_ptr<DesktopNotifications*> self = shown->self_;
    for (const bool invoked : {true, false}) {
        bus.subscribe(dbus::BusKind::Session, "", kPath, kService, invoked ? "ActionInvoked" : "NotificationClosed",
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
}

std::string DesktopNotifications::body(const ui::UserNotification& notification) {
    if (!notification.subtitle || notification.subtitle->empty()) return notification.informativeText;
    if (notification.informativeText.empty()) return *notification.subtitle;
    return *notification.subtitle + "\n" + notification.informativeText;
}

void DesktopNotifications::present(const ui::UserNotification& notification) {
    const auto id = bus_.call<std::uint32_t>(
        dbus::BusKind::Session,
        [title = notification.title, body = body(notification),
         sound = soundHint(notification.soundName)](sd_bus* connection) -> std::optional<std::uint32_t> {
            // No replaced number, no icon, the default action, the sound as the only hint, the server's own time-out.
            const auto reply =
                sound.empty()
                    ? dbus::callMethod(connection, kService, kPath, kService, "Notify", "susssasa{sv}i", logind::kWho,
                                       0u, "", title.c_str(), body.c_str(), 2, "default", "Show", 0, -1)
                    : dbus::callMethod(connection, kService, kPath, kService, "Notify", "susssasa{sv}i", logind::kWho,
                                       0u, "", title.c_str(), body.c_str(), 2, "default", "Show", 1, "sound-name", "s",
                                       sound.c_str(), -1);
            std::uint32_t number = 0;
            if (!reply || sd_bus_message_read(reply.message.get(), "u", &number) < 0) return std::nullopt;
            return number;
        });
    if (id) shown_[notification.identifier] = *id;
}

void DesktopNotifications::remove(const ui::UserNotification& notification) {
    const auto found = shown_.find(notification.identifier);
    if (found == shown_.end()) return;
    bus_.post(dbus::BusKind::Session, [id = found->second](sd_bus* connection) {
        dbus::callMethod(connection, kService, kPath, kService, "CloseNotification", "u", id);
    });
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
