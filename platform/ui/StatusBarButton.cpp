/*
 * Opens the status item's menu on a click when one is attached; otherwise the click behaves as a
 * plain button's.
 */
#include "platform/ui/StatusBarButton.h"

#include "platform/ui/StatusItem.h"

namespace platform::ui {

void StatusBarButton::clicked(EventType releasedWith) {
    if (item_ != nullptr && item_->menu()) {
        item_->popUpStatusItemMenu(item_->menu());
        return;
    }
    Button::clicked(releasedWith);
}

}  // namespace platform::ui
