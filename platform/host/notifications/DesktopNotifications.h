#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/dbus/BusConnections.h"
#include "platform/ui/UserNotification.h"

namespace platform::ui {
class UserNotificationCenter;
}  // namespace platform::ui

namespace platform::host {

// Shows the application's notifications through the desktop's notification
// server: each presented notification is sent with Notify (its subtitle
// folded into the body), a removed one is closed with CloseNotification,
// and a click (ActionInvoked) reaches the centre's delegate. The server's
// numbers are kept per identifier so that "remove all" can close them.
//
// The server's name is followed: a desktop may start its server after
// Korvane, and restart it. What is presented while there is none waits for
// the one that comes (unless removed meanwhile); the numbers of a server that
// has gone are forgotten, since the next one counts afresh. A server the bus
// starts on the first call counts as there.
//
// The numbers of what is shown are also kept in a file (KeptNumbers), so that
// the next run finds what a run that did not close them left (a crash, a
// kill): while the same server runs, it takes them over as delivered
// notifications of its own, which its removals and its end close.
class DesktopNotifications {
public:
    // Whom the notifications are from: the desktop entry's id (without
    // ".desktop"), by which a desktop finds Korvane's name and icon, and the
    // icon for a server that goes by the notification's own.
    struct Sender {
        std::string desktopEntry;
        std::string icon;
        // The icon drawn beside Korvane's data (its largest, as a file URI:
        // an installation and a build tree both have it), else the icon
        // theme's icon named after the entry.
        static Sender of(const std::string& desktopEntry, const std::filesystem::path& resourcesFolder);
    };

    // Null when the session bus cannot be followed (there is none). keptNumbers:
    // the file the numbers are kept in (in the session's runtime folder);
    // empty keeps none.
    static std::unique_ptr<DesktopNotifications> make(dbus::BusConnections& bus, ui::UserNotificationCenter& center,
                                                      Sender sender, std::filesystem::path keptNumbers = {});
    // The identifier a notification left by an earlier run is delivered under.
    static std::string earlierRunIdentifier(std::uint32_t number);
    // What is still shown is closed. A notification whose number has not
    // come back yet (sent just before the end) is waited for, at most
    // kOwedNumbersWait, so that it leaves too: the bus is served for it, so
    // this is done once the main loop has stopped and before anything goes
    // that the bus delivers to.
    void withdrawAll();
    // Withdraws what is still shown, when withdrawAll has not.
    ~DesktopNotifications();
    static constexpr std::chrono::seconds kOwedNumbersWait{5};
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // The body shown: the subtitle, if any, on the line above the text,
    // ended as a sentence, since many servers show the body as one line.
    static std::string body(const ui::UserNotification& notification);

    std::size_t shownCount() const { return shown_.size(); }
    // Whether a server takes the notifications now.
    bool serverPresent() const { return present_; }

private:
    DesktopNotifications(dbus::BusConnections& bus, ui::UserNotificationCenter& center, Sender sender,
                         std::filesystem::path keptNumbers)
        : bus_(bus), center_(center), sender_(std::move(sender)), keptNumbers_(std::move(keptNumbers)) {}
    // What an earlier run left to the server that runs now is delivered again as ours.
    void takeOverEarlierRun();
    // The file holds the numbers of what is shown now.
    void keepShownNumbers();
    void present(const ui::UserNotification& notification);
    // Sends Notify; one that fails is sent again that many more times.
    void send(const ui::UserNotification& notification, int retriesLeft);
    void sendHeld(const std::string& identifier, int retriesLeft);
    void remove(const ui::UserNotification& notification);
    // The server's answer to Notify: its number, nullopt when it showed nothing.
    void shown(const ui::UserNotification& notification, std::optional<std::uint32_t> number, int retriesLeft);
    void close(std::uint32_t id);
    void invoked(std::uint32_t id);
    void closed(std::uint32_t id, std::uint32_t reason);
    // The server's name has changed hands: from an owner or none, to an owner
    // (its unique name) or none ("").
    void serverChanged(bool hadOwner, const std::string& owner);

    dbus::BusConnections& bus_;
    ui::UserNotificationCenter& center_;
    const Sender sender_;
    std::map<std::string, std::uint32_t, std::less<>> shown_;  // identifier → server's number
    std::map<std::string, bool, std::less<>> awaited_;         // sent, no number yet → removed meanwhile
    std::vector<ui::UserNotification> held_;                   // presented while no server was there
    const std::filesystem::path keptNumbers_;
    std::string busId_;
    std::string owner_;  // the server's unique name, "" while none runs
    bool activatable_ = false;
    bool present_ = false;  // owned or activatable
    std::shared_ptr<DesktopNotifications*> self_ = std::make_shared<DesktopNotifications*>(this);
};

}  // namespace platform::host
