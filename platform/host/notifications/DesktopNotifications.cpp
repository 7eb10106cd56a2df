#include "platform/host/notifications/DesktopNotifications.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/NameOwner.h"
#include "platform/host/dbus/NameReturnWatch.h"
#include "platform/host/logind/Logind.h"
#include "platform/host/notifications/KeptNumbers.h"
#include "platform/ui/UserNotificationCenter.h"

namespace platform::host {

namespace {
constexpr const char* kNotificationService = "org.freedesktop.Notifications";
constexpr const char* kNotificationPath = "/org/freedesktop/Notifications";
// The bus's own time-out for the questions at the start, in microseconds.
constexpr std::uint64_t kOwnerQuestionTime = 500000;

// The server plays a notification's sound by its name in the desktop's sound
// theme; the system's default is the theme's notification sound.
std::string soundHint(const std::optional<std::string>& soundName) {
    if (!soundName || soundName->empty()) return {};
    return *soundName == ui::UserNotification::kDefaultSoundName ? "message-new-instant" : *soundName;
}

// A line that ends without a sentence's mark gets a full stop.
std::string asSentence(const std::string& line) {
    constexpr std::string_view kEllipsis = "\u2026";
    if (line.empty() || std::string_view(".!?:;").find(line.back()) != std::string_view::npos ||
        line.ends_with(kEllipsis)) {
        return line;
    }
    return line + ".";
}

int appendHint(sd_bus_message* message, const char* name, const std::string& value) {
    return sd_bus_message_append(message, "{sv}", name, "s", value.c_str());
}
}  // namespace

DesktopNotifications::Sender DesktopNotifications::Sender::of(const std::string& desktopEntry,
                                                              const std::filesystem::path& resourcesFolder) {
    if (resourcesFolder.empty()) return {desktopEntry, desktopEntry};
    constexpr std::array kLargestFirst{512, 256, 128, 64, 48, 32};
    const std::filesystem::path icons = (resourcesFolder / "..").lexically_normal() / "icons" / "hicolor";
    for (const int pixels : kLargestFirst) {
        const std::string size = std::to_string(pixels) + "x" + std::to_string(pixels);
        const std::filesystem::path file = icons / size / "apps" / (desktopEntry + ".png");
        std::error_code missing;
        if (!std::filesystem::is_regular_file(file, missing)) continue;
        if (gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr)) {
            std::string icon(uri);
            g_free(uri);
            return {desktopEntry, icon};
        }
    }
    return {desktopEntry, desktopEntry};
}

std::unique_ptr<DesktopNotifications> DesktopNotifications::make(dbus::BusConnections& bus,
                                                                 ui::UserNotificationCenter& center, Sender sender,
                                                                 std::filesystem::path keptNumbers) {
    std::unique_ptr<DesktopNotifications> shown(
        new DesktopNotifications(bus, center, std::move(sender), std::move(keptNumbers)));
    RunLoop& loop = bus.mainLoop();
    std::weak_ptr<DesktopNotifications*> self = shown->self_;
    // Followed before the owner is asked: a server that starts in between is
    // not missed. Taken in the bus's order, before the answers that follow it.
    const bool followed =
        bus.watchNameOwner(dbus::BusKind::Session, kNotificationService, [self](sd_bus_message* signal) {
            const char *name = nullptr, *before = nullptr, *after = nullptr;
            if (sd_bus_message_read(signal, "sss", &name, &before, &after) < 0) return;
            if (const auto alive = self.lock()) (*alive)->serverChanged(*before != '\0', after);
        });
    if (!followed) return nullptr;
    for (const bool invoked : {true, false}) {
        bus.subscribe(dbus::BusKind::Session, kNotificationService, kNotificationPath, kNotificationService, invoked ? "ActionInvoked" : "NotificationClosed",
                      [&loop, self, invoked](sd_bus_message* signal) {
                          std::uint32_t id = 0;
                          std::uint32_t reason = 0;
                          if (sd_bus_message_read(signal, "u", &id) < 0) return;
                          if (!invoked && sd_bus_message_read(signal, "u", &reason) < 0) return;
                          loop.post([self, invoked, id, reason] {
                              auto notifications = self.lock();
                              if (!notifications) return;
                              if (invoked) {
                                  (*notifications)->invoked(id);
                              } else {
                                  (*notifications)->closed(id, reason);
                              }
                          });
                      });
    }
    shown->activatable_ = dbus::isActivatable(bus, dbus::BusKind::Session, kNotificationService);
    bus.run(dbus::BusKind::Session, [&shown](sd_bus* connection) {
        shown->owner_ = dbus::ownerOf(connection, kNotificationService, kOwnerQuestionTime).connection;
        sd_id128_t id{};
        char text[SD_ID128_STRING_MAX];
        if (sd_bus_get_bus_id(connection, &id) >= 0) shown->busId_ = sd_id128_to_string(id, text);
    });
    shown->present_ = shown->activatable_ || !shown->owner_.empty();
    if (!shown->present_) {
        bus.log().write("No notification server on this desktop yet, notifications are shown once one starts");
    }
    center.setPresenter([raw = shown.get()](const ui::UserNotification& n) { raw->present(n); });
    center.setRemover([raw = shown.get()](const ui::UserNotification& n) { raw->remove(n); });
    shown->takeOverEarlierRun();
    return shown;
}

std::string DesktopNotifications::earlierRunIdentifier(std::uint32_t number) {
    return "earlier-run-" + std::to_string(number);
}

void DesktopNotifications::takeOverEarlierRun() {
    if (keptNumbers_.empty()) return;
    const auto left = readKeptNumbers(keptNumbers_);
    // Numbers of another server, or of this one on an earlier bus, name no
    // notification of ours: that server has gone, and took them along.
    if (left && !left->numbers.empty() && !busId_.empty() && left->bus == busId_ && !owner_.empty() &&
        left->server == owner_) {
        for (const std::uint32_t number : left->numbers) {
            ui::UserNotification earlier;
            earlier.identifier = earlierRunIdentifier(number);
            shown_[earlier.identifier] = number;
            center_.takeOverDelivered(std::move(earlier));
        }
        bus_.log().write("An earlier Korvane left " + std::to_string(left->numbers.size()) +
                         " notification(s) on the desktop; they are removed as this one's own");
    }
    keepShownNumbers();
}

void DesktopNotifications::keepShownNumbers() {
    if (keptNumbers_.empty()) return;
    KeptNumbers kept{busId_, owner_, {}};
    // A number of no known server could not be told from another's.
    if (!busId_.empty() && !owner_.empty()) {
        for (const auto& [identifier, number] : shown_) kept.numbers.push_back(number);
    }
    std::string problem;
    if (!keepNumbers(keptNumbers_, kept, &problem)) {
        bus_.log().writeOnce("notifications.kept", "The shown notifications' numbers cannot be kept in " +
                                                       keptNumbers_.string() + " (" + problem +
                                                       "): after a crash the next Korvane cannot remove them");
    }
}

DesktopNotifications::~DesktopNotifications() {
    withdrawAll();
    center_.setPresenter(nullptr);
    center_.setRemover(nullptr);
}

void DesktopNotifications::withdrawAll() {
    // The application's notifications leave with it, the ones whose number
    // is still on its way too: the main loop has stopped, so the bus is
    // served here until they come.
    for (auto& [identifier, removed] : awaited_) removed = true;
    if (!awaited_.empty() &&
        !bus_.serveUntil(dbus::BusKind::Session, kOwedNumbersWait, [this] { return awaited_.empty(); })) {
        bus_.log().write("The notification server did not say which notifications it showed last: they may "
                         "stay in the desktop's list");
        awaited_.clear();
    }
    for (const auto& shown : std::exchange(shown_, {})) close(shown.second);
    keepShownNumbers();
}

void DesktopNotifications::serverChanged(bool hadOwner, const std::string& owner) {
    // The server that went took its notifications along, and the next one
    // counts afresh: an old number could name another program's notification.
    if (hadOwner) shown_.clear();
    const bool wasPresent = present_;
    owner_ = owner;
    keepShownNumbers();
    present_ = !owner.empty() || activatable_;
    if (!present_) {
        bus_.log().write("The notification server has gone, notifications are shown once one starts again");
        return;
    }
    if (!wasPresent || !held_.empty()) bus_.log().write("A notification server has started, notifications are shown");
    for (const auto& notification : std::exchange(held_, {})) send(notification, dbus::kRetakeAttempts - 1);
}

void DesktopNotifications::close(std::uint32_t id) {
    bus_.send(dbus::BusKind::Session, {kNotificationService, kNotificationPath, kNotificationService, "CloseNotification", [id](sd_bus_message* message) {
                                           return sd_bus_message_append(message, "u", id);
                                       }});
}

std::string DesktopNotifications::body(const ui::UserNotification& notification) {
    if (!notification.subtitle || notification.subtitle->empty()) return notification.informativeText;
    const std::string heading = asSentence(*notification.subtitle);
    if (notification.informativeText.empty()) return heading;
    return heading + "\n" + notification.informativeText;
}

void DesktopNotifications::present(const ui::UserNotification& notification) {
    if (present_) {
        send(notification, 0);
    } else {
        held_.push_back(notification);
    }
}

void DesktopNotifications::send(const ui::UserNotification& notification, int retriesLeft) {
    // No replaced number, the default action, the server's own time-out; the
    // sender's entry and, when it has one, the sound as hints.
    dbus::MethodCall notify{kNotificationService, kNotificationPath, kNotificationService, "Notify",
                            [title = notification.title, body = body(notification),
                             sound = soundHint(notification.soundName), sender = sender_](sd_bus_message* message) {
                                int r = sd_bus_message_append(message, "susssas", logind::kWho, 0u,
                                                              sender.icon.c_str(), title.c_str(), body.c_str(), 2,
                                                              "default", "Show");
                                if (r >= 0) r = sd_bus_message_open_container(message, 'a', "{sv}");
                                if (r >= 0) r = appendHint(message, "desktop-entry", sender.desktopEntry);
                                if (r >= 0 && !sound.empty()) r = appendHint(message, "sound-name", sound);
                                if (r >= 0) r = sd_bus_message_close_container(message);
                                return r < 0 ? r : sd_bus_message_append(message, "i", -1);
                            }};
    // The answer is waited for however late it comes: a busy desktop shell
    // answers once it has drawn the banner, and the notification it has shown
    // and listed by then can only be taken away by the number it answers.
    // It is taken as soon as it is read, so that one owed at the end comes
    // while the bus alone is served.
    notify.wait = dbus::AnswerWait::UntilAnswered;
    awaited_[notification.identifier] = false;
    bus_.sendAnsweredInOrder(
        dbus::BusKind::Session, std::move(notify),
        [self = std::weak_ptr<DesktopNotifications*>(self_), notification, retriesLeft](const dbus::Reply& reply) {
            std::uint32_t number = 0;
            const bool numbered = reply && sd_bus_message_read(reply.message.get(), "u", &number) >= 0;
            const auto alive = self.lock();
            if (alive) (*alive)->shown(notification, numbered ? std::optional(number) : std::nullopt, retriesLeft);
        });
}

void DesktopNotifications::shown(const ui::UserNotification& notification, std::optional<std::uint32_t> number,
                                 int retriesLeft) {
    const std::string& identifier = notification.identifier;
    const auto awaited = awaited_.find(identifier);
    const bool removed = awaited != awaited_.end() && awaited->second;
    if (awaited != awaited_.end()) awaited_.erase(awaited);
    if (!number && !removed && present_ && owner_.empty()) {
        // The bus could not start a server for it: it waits for one that
        // takes the name.
        held_.push_back(notification);
        return;
    }
    if (!number && !removed && retriesLeft > 0 && present_) {
        // A server that has just taken its name may not serve its methods
        // yet: the notification waits among the held ones (a removal still
        // takes it) and is sent again.
        held_.push_back(notification);
        bus_.mainLoop().performAfterDelay(
            dbus::kRetakeInterval,
            [self = std::weak_ptr<DesktopNotifications*>(self_), identifier, retriesLeft] {
                if (const auto alive = self.lock()) (*alive)->sendHeld(identifier, retriesLeft - 1);
            },
            RunLoopModes::Common);
        return;
    }
    if (!number) return;
    if (removed) {
        close(*number);
    } else {
        shown_[identifier] = *number;
        keepShownNumbers();
    }
}

void DesktopNotifications::sendHeld(const std::string& identifier, int retriesLeft) {
    if (!present_) return;
    const auto held = std::find_if(held_.begin(), held_.end(),
                                   [&](const auto& waiting) { return waiting.identifier == identifier; });
    if (held == held_.end()) return;
    const ui::UserNotification notification = *held;
    held_.erase(held);
    send(notification, retriesLeft);
}

void DesktopNotifications::remove(const ui::UserNotification& notification) {
    std::erase_if(held_, [&](const auto& held) { return held.identifier == notification.identifier; });
    // One still on its way to the server is closed when its number comes.
    if (const auto awaited = awaited_.find(notification.identifier); awaited != awaited_.end()) awaited->second = true;
    const auto found = shown_.find(notification.identifier);
    if (found == shown_.end()) return;
    close(found->second);
    shown_.erase(found);
    keepShownNumbers();
}

void DesktopNotifications::invoked(std::uint32_t id) {
    for (const auto& [identifier, number] : shown_) {
        if (number == id) {
            center_.activate(identifier);
            return;
        }
    }
}

void DesktopNotifications::closed(std::uint32_t id, std::uint32_t reason) {
    // An expired one has left the screen but may stay in the desktop's list of
    // notifications (KDE's, GNOME's): it is still closed when removed or at the end.
    constexpr std::uint32_t kExpired = 1;
    if (reason == kExpired) return;
    if (std::erase_if(shown_, [id](const auto& entry) { return entry.second == id; }) > 0) keepShownNumbers();
}

}  // namespace platform::host
