#include "platform/ui/UserNotificationCenter.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"

namespace platform::ui {

UserNotificationCenter::UserNotificationCenter(Application& application, Clock& clock)
    : app_(application), clock_(clock) {}

void UserNotificationCenter::deliver(UserNotification notification) {
    if (notification.identifier.empty()) {
        notification.identifier = "notification-" + std::to_string(nextIdentifier_++);
    }
    notification.deliveryDate = clock_.now();
    notification.presented =
        !app_.isActive() || (delegate_ != nullptr && delegate_->shouldPresentNotification(*this, notification));
    delivered_.push_back(notification);
    history_.push_back(notification);
    if (history_.size() > 1000) {
        history_.erase(history_.begin());
    }
    if (notification.presented && presenter_) {
        presenter_(notification);
    }
}

void UserNotificationCenter::removeDeliveredNotification(std::string_view identifier) {
    std::erase_if(delivered_, [identifier](const UserNotification& n) { return n.identifier == identifier; });
}

void UserNotificationCenter::removeAllDeliveredNotifications() { delivered_.clear(); }

}  // namespace platform::ui
