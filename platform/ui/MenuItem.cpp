/*
 * Creates menu items, including disabled separators, and keeps a submenu's link to its supermenu
 * in step with the item. That link is the menu currently holding this item, and it is set when a
 * submenu is attached and cleared when the submenu is replaced or the item is destroyed.
 */
#include "platform/ui/MenuItem.h"

#include "platform/ui/Menu.h"

namespace platform::ui {

MenuItem::MenuItem(std::string title, Action action, std::string keyEquivalent)
    : title_(std::move(title)), keyEquivalent_(std::move(keyEquivalent)), action_(std::move(action)) {}

MenuItem::~MenuItem() {
    // The link is cleared only while it still names this item's menu, so a submenu that was since
    // attached under another item keeps its new link.
    if (submenu_ && submenu_->supermenu_ == menu_) {
        submenu_->supermenu_ = nullptr;
    }
}

Ref<MenuItem> MenuItem::make(std::string title, Action action, std::string keyEquivalent) {
    return std::make_shared<MenuItem>(std::move(title), std::move(action), std::move(keyEquivalent));
}

Ref<MenuItem> MenuItem::separator() {
    auto item = std::make_shared<MenuItem>();
    item->separator_ = true;
    // Because a separator is disabled, menu tracking refuses to choose it.
    item->enabled_ = false;
    return item;
}

void MenuItem::setSubmenu(Ref<Menu> submenu) {
    if (submenu_) {
        submenu_->supermenu_ = nullptr;
    }
    submenu_ = std::move(submenu);
    if (submenu_) {
        // menu_ is nullptr while the item is in no menu, so a submenu attached before the item is
        // added gets no supermenu here.
        submenu_->supermenu_ = menu_;
    }
    announceChange();
}

}  // namespace platform::ui
