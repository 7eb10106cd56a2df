/*
 * Delivers notifications: deliver stamps an identifier and date, decides whether the notification
 * is presented, and stores it in the delivered list and a history kept to 1000 entries before
 * handing it to the presenter. Removals hand only presented notifications to the remover; activate
 * reports a click to the delegate.
 */
#include "platform/ui/UserNotificationCenter.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"

namespace platform::ui {

UserNotificationCenter::UserNotificationCenter(Application& application, Clock& clock)
    : app_(application), clock_(clock) {}

void UserNotificationCenter::deliver(UserNotification notification) {
    if (notification.identifier.empty()) {
        // Made-up identifiers count from 1, "notification-1", "notification-2"; the counter moves
        // only when one is made up.
        notification.identifier = "notification-" + std::to_string(nextIdentifier_++);
    }
    notification.deliveryDate = clock_.now();
    // An inactive application always presents; an active one presents only when a delegate asks,
    // so with no delegate nothing shows.
    notification.presented =
        !app_.isActive() || (delegate_ != nullptr && delegate_->shouldPresentNotification(*this, notification));
    delivered_.push_back(notification);
    history_.push_back(notification);
    // The oldest entry goes first: the 1001st delivery drops the first.
    if (history_.size() > 1000) {
        history_.erase(history_.begin());
    }
    // Stored before the presenter runs, so the presenter already finds it delivered.
    if (notification.presented && presenter_) {
        presenter_(notification);
    }
}

void UserNotificationCenter::takeOverDelivered(UserNotification notification) {
    notification.presented = true;
    delivered_.push_back(std::move(notification));
}

void UserNotificationCenter::removeDeliveredNotification(std::string_view identifier) {
    // Every delivered notification with that identifier goes, duplicates included.
    std::erase_if(delivered_, [this, identifier](const UserNotification& n) {
        if (n.identifier != identifier) return false;
        if (n.presented && remover_) remover_(n);
        return true;
    });
}

void UserNotificationCenter::removeAllDeliveredNotifications() {
    const auto removed = std::move(delivered_);
    // The moved-from vector is cleared to be sure it is empty, so a remover reading the delivered
    // list finds none left.
    delivered_.clear();
    for (const auto& n : removed) {
        if (n.presented && remover_) remover_(n);
    }
}

bool UserNotificationCenter::activate(std::string_view identifier) {
    const auto found = std::find_if(delivered_.begin(), delivered_.end(),
                                    [identifier](const UserNotification& n) { return n.identifier == identifier; });
    if (found == delivered_.end()) return false;
    // A copy, so the delegate may remove the notification without invalidating what it was given.
    const UserNotification clicked = *found;
    if (delegate_) delegate_->didActivateNotification(*this, clicked);
    return true;
}

}  // namespace platform::ui
