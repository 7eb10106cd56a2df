/*
 * Creates status items and keeps them alive in items_. Items are unlinked when removed or when the
 * bar is destroyed, so an item still held elsewhere then reports no bar.
 */
#include "platform/ui/StatusBar.h"

#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace platform::ui {

Ref<StatusItem> StatusBar::statusItemWithLength(double length) {
    auto item = std::make_shared<StatusItem>(*this, app_, length);
    items_.push_back(item);
    return item;
}

void StatusBar::setShown(bool shown) {
    // The notification is posted only on a real change, and it carries no object.
    if (shown_ == shown) return;
    shown_ = shown;
    app_.localCenter().post(std::string(shownDidChangeNotification), nullptr);
}

void StatusBar::removeStatusItem(const StatusItem* item) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (it->get() == item) {
            (*it)->bar_ = nullptr;
            (*it)->visible_ = false;
            (*it)->window_->orderOut();
            // The item is unlinked, hidden and its window taken off screen before erase drops the
            // bar's reference.
            items_.erase(it);
            return;
        }
    }
}

StatusBar::~StatusBar() {
    for (const Ref<StatusItem>& item : items_) {
        item->bar_ = nullptr;
    }
}

}  // namespace platform::ui
