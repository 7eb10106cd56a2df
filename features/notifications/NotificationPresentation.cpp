#include "app/AppDelegate.h"

// Notifications are shown also while the application is frontmost.
bool AppDelegate::shouldPresentNotification(platform::ui::UserNotificationCenter&,
                                            const platform::ui::UserNotification&) {
    return true;
}
