#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui/UserNotification.h"

namespace platform {
class Clock;
}

namespace platform::ui {

class Application;
class UserNotificationCenter;

// Asked whether a notification is shown while the application is frontmost
// (otherwise the desktop shows it anyway).
class UserNotificationCenterDelegate {
public:
    virtual ~UserNotificationCenterDelegate() = default;
    virtual bool shouldPresentNotification(UserNotificationCenter&, const UserNotification&) { return false; }
    // The user clicked a delivered notification.
    virtual void didActivateNotification(UserNotificationCenter&, const UserNotification&) {}
};

// Delivers the application's notifications and keeps the delivered ones until
// they are removed. Every delivery is also kept in a history that removals do
// not touch (what the user was shown).
class UserNotificationCenter {
public:
    UserNotificationCenter(Application& application, Clock& clock);
    UserNotificationCenter(const UserNotificationCenter&) = delete;
    UserNotificationCenter& operator=(const UserNotificationCenter&) = delete;

    UserNotificationCenterDelegate* delegate() const { return delegate_; }
    void setDelegate(UserNotificationCenterDelegate* delegate) { delegate_ = delegate; }

    // Delivers now: a missing identifier is made up, the date is set, and the
    // notification is presented unless the application is frontmost and the
    // delegate does not ask for it.
    void deliver(UserNotification notification);
    const std::vector<UserNotification>& deliveredNotifications() const { return delivered_; }
    // A notification an earlier run of the program delivered and left on the
    // desktop, known again: it counts as delivered and presented (the removals
    // take it away) without being presented anew or entering the history.
    void takeOverDelivered(UserNotification notification);
    void removeDeliveredNotification(std::string_view identifier);
    void removeAllDeliveredNotifications();
    // Every notification ever delivered, removed ones included (at most the last 1000).
    const std::vector<UserNotification>& history() const { return history_; }
    void clearHistory() { history_.clear(); }

    // What shows a presented notification on the desktop (the host's); none
    // in the simulated host.
    using Presenter = std::function<void(const UserNotification&)>;
    void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    // What takes a removed notification off the desktop (the host's).
    using Remover = std::function<void(const UserNotification&)>;
    void setRemover(Remover remover) { remover_ = std::move(remover); }
    // Reports a click on a delivered notification to the delegate; false
    // when no delivered notification has the identifier.
    bool activate(std::string_view identifier);

private:
    Application& app_;
    Clock& clock_;
    UserNotificationCenterDelegate* delegate_ = nullptr;
    std::vector<UserNotification> delivered_;
    std::vector<UserNotification> history_;
    Presenter presenter_;
    Remover remover_;
    uint64_t nextIdentifier_ = 1;
};

}  // namespace platform::ui
