/*
 * Keeps a menu's ordered list of shared MenuItem references and the back pointers linking items,
 * submenus and a pop-up button to it. Insertion sets each item's menu_ and its submenu's
 * supermenu_, and removal clears them through detach. Every change is announced, and a set
 * popUpOwner_ hears of insertions, removals and choices. Lookups by tag or title return the first
 * match, or -1 or nullptr.
 */
#include "platform/ui/Menu.h"

#include <algorithm>

#include "platform/ui/MenuTracking.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/TextMeasurer.h"

namespace platform::ui {

Menu::Menu(std::string title) : title_(std::move(title)) {}

Menu::~Menu() {
    // Items can outlive the menu through other references, so their back pointers are cleared; a
    // submenu's supermenu_ is cleared only while it still points here.
    for (const Ref<MenuItem>& item : items_) {
        item->menu_ = nullptr;
        if (item->submenu_ && item->submenu_->supermenu_ == this) {
            item->submenu_->supermenu_ = nullptr;
        }
    }
}

Ref<MenuItem> Menu::itemAtIndex(int64_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) {
        return nullptr;
    }
    return items_[static_cast<size_t>(index)];
}

int64_t Menu::indexOfItem(const MenuItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

Ref<MenuItem> Menu::itemWithTag(int64_t tag) const { return itemAtIndex(indexOfItemWithTag(tag)); }

int64_t Menu::indexOfItemWithTag(int64_t tag) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->tag() == tag) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

Ref<MenuItem> Menu::itemWithTitle(std::string_view title) const { return itemAtIndex(indexOfItemWithTitle(title)); }

int64_t Menu::indexOfItemWithTitle(std::string_view title) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->title() == title) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

void Menu::addItem(Ref<MenuItem> item) { insertItem(std::move(item), static_cast<int64_t>(items_.size())); }

bool Menu::insertItem(Ref<MenuItem> item, int64_t index) {
    if (!item) {
        return false;
    }
    if (item->menu_ == this) {
        // Moving within this menu: the index counts the items without it.
        if (index < 0 || static_cast<size_t>(index) > items_.size()) {
            return false;
        }
        items_.erase(items_.begin() + indexOfItem(item.get()));
        // For A,B,C, moving A to index 3 passes the check above, which still counts A, and is
        // clamped to 2 after the erase, giving B,C,A.
        index = std::min<int64_t>(index, static_cast<int64_t>(items_.size()));
        items_.insert(items_.begin() + index, std::move(item));
        announceChange();
        return true;
    }
    if (index < 0 || static_cast<size_t>(index) > items_.size()) {
        return false;
    }
    if (item->menu_ != nullptr) {
        // Leaving the other menu detaches the item there before this menu claims it and its
        // submenu.
        item->menu_->removeItem(item.get());
    }
    item->menu_ = this;
    if (item->submenu_) {
        item->submenu_->supermenu_ = this;
    }
    items_.insert(items_.begin() + index, std::move(item));
    announceChange();
    if (popUpOwner_ != nullptr) {
        popUpOwner_->itemsChanged();
    }
    return true;
}

Ref<MenuItem> Menu::addItemWithTitle(std::string title, Action action, std::string keyEquivalent) {
    auto item = MenuItem::make(std::move(title), std::move(action), std::move(keyEquivalent));
    addItem(item);
    return item;
}

Ref<MenuItem> Menu::insertItemWithTitle(std::string title, int64_t index) {
    auto item = MenuItem::make(std::move(title));
    return insertItem(item, index) ? item : nullptr;
}

void Menu::detach(MenuItem& item) {
    item.menu_ = nullptr;
    if (item.submenu_ && item.submenu_->supermenu_ == this) {
        item.submenu_->supermenu_ = nullptr;
    }
    if (highlighted_ == &item) {
        highlighted_ = nullptr;
    }
}

bool Menu::removeItem(const MenuItem* item) { return removeItemAtIndex(indexOfItem(item)); }

bool Menu::removeItemAtIndex(int64_t index) {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) {
        return false;
    }
    // The reference is copied before the erase, so the item stays alive through detach and the
    // pop-up notification.
    const Ref<MenuItem> item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    detach(*item);
    announceChange();
    if (popUpOwner_ != nullptr) {
        popUpOwner_->itemRemoved(item.get());
    }
    return true;
}

void Menu::removeAllItems() {
    // The items are moved out first, so the menu is already empty while each is detached; the
    // change is announced only once, and only if anything was removed.
    const auto removed = std::move(items_);
    items_.clear();
    if (!removed.empty()) announceChange();
    for (const Ref<MenuItem>& item : removed) {
        detach(*item);
        if (popUpOwner_ != nullptr) {
            popUpOwner_->itemRemoved(item.get());
        }
    }
}

bool Menu::performActionForItemAtIndex(int64_t index) {
    const Ref<MenuItem> item = itemAtIndex(index);
    if (!item || item->isSeparatorItem()) {
        return false;
    }
    // A pop-up button's menu lets the button handle the choice instead of sending the item's
    // action directly.
    if (popUpOwner_ != nullptr) {
        return popUpOwner_->itemChosen(item);
    }
    return item->action().send(item.get());
}

void Menu::cancelTracking() {
    if (tracker_ != nullptr) {
        tracker_->close();
    }
}

// Titles are measured in the 14-point system font. One 100-wide title plus a separator, at minimum
// width 0, gives width 148 (100 + 48) and height 33 (22 + 11); hidden items add nothing.
graphics::Size Menu::size(const TextMeasurer& measurer) const {
    double width = minimumWidth_;
    double height = 0.0;
    for (const Ref<MenuItem>& item : items_) {
        if (item->isHidden()) {
            continue;
        }
        if (item->view()) {
            width = std::max(width, item->view()->frame().width);
            height += item->view()->frame().height;
        } else if (item->isSeparatorItem()) {
            height += kSeparatorHeight;
        } else {
            const auto text = item->attributedTitle() ? measurer.measure(*item->attributedTitle(), Font::system(14))
                                                      : measurer.measure(item->title(), Font::system(14));
            width = std::max(width, text.width + kTitlePadding);
            height += kItemHeight;
        }
    }
    return {width, height};
}

}  // namespace platform::ui
