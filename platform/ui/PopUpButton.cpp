/*
 * Manages a button's selection within a menu it creates and owns. Item edits go to the menu, and
 * selection changes go through assignAndAnnounce. The button registers itself with the menu and
 * exposes hooks to it for item changes, removals and choices. The hooks keep a pop-up's selection
 * on an existing item, while a pull-down is left unselected.
 */
#include "platform/ui/PopUpButton.h"

namespace platform::ui {

PopUpButton::PopUpButton(bool pullsDown) : menu_(std::make_shared<Menu>()), pullsDown_(pullsDown) {
    // The menu holds a raw pointer back to this button, and the destructor clears it so the
    // pointer never outlives the button.
    menu_->popUpOwner_ = this;
}

PopUpButton::~PopUpButton() { menu_->popUpOwner_ = nullptr; }

Ref<MenuItem> PopUpButton::lastItem() const {
    // On an empty menu this asks for index -1.
    return menu_->itemAtIndex(static_cast<int64_t>(menu_->numberOfItems()) - 1);
}

std::vector<std::string> PopUpButton::itemTitles() const {
    std::vector<std::string> titles;
    for (const Ref<MenuItem>& item : menu_->items()) {
        titles.push_back(item->title());
    }
    return titles;
}

Ref<MenuItem> PopUpButton::addItemWithTitle(std::string title) {
    // Removing by title first keeps titles unique. Adding "A" to the list A, B gives B, A.
    removeItemWithTitle(title);
    return menu_->addItemWithTitle(std::move(title));
}

void PopUpButton::addItemsWithTitles(const std::vector<std::string>& titles) {
    for (const std::string& title : titles) {
        addItemWithTitle(title);
    }
}

Ref<MenuItem> PopUpButton::insertItemWithTitle(std::string title, int64_t index) {
    removeItemWithTitle(title);
    return menu_->insertItemWithTitle(std::move(title), index);
}

int64_t PopUpButton::indexOfSelectedItem() const { return selected_ ? menu_->indexOfItem(selected_.get()) : -1; }

bool PopUpButton::selectItemAtIndex(int64_t index) {
    // -1 clears the selection. Any other index with no item fails and leaves the selection
    // unchanged.
    if (index == -1) {
        assignAndAnnounce(selected_, nullptr);
        return true;
    }
    Ref<MenuItem> item = menu_->itemAtIndex(index);
    if (!item) {
        return false;
    }
    assignAndAnnounce(selected_, std::move(item));
    return true;
}

bool PopUpButton::selectItemWithTag(int64_t tag) {
    const int64_t index = menu_->indexOfItemWithTag(tag);
    // The index >= 0 check keeps an unknown tag (index -1) from being taken as the "select
    // nothing" request.
    return index >= 0 && selectItemAtIndex(index);
}

bool PopUpButton::selectItemWithTitle(std::string_view title) {
    const int64_t index = menu_->indexOfItemWithTitle(title);
    return index >= 0 && selectItemAtIndex(index);
}

bool PopUpButton::selectItem(const Ref<MenuItem>& item) {
    if (!item) {
        assignAndAnnounce(selected_, nullptr);
        return true;
    }
    if (item->menu() != menu_.get()) {
        return false;
    }
    assignAndAnnounce(selected_, item);
    return true;
}

void PopUpButton::itemsChanged() {
    // Only a pop-up with no selection and at least one item takes the first item; a pull-down
    // stays unselected.
    if (!selected_ && !pullsDown_ && menu_->numberOfItems() > 0) {
        assignAndAnnounce(selected_, menu_->itemAtIndex(0));
    }
}

void PopUpButton::itemRemoved(const MenuItem* item) {
    if (selected_.get() != item) {
        return;
    }
    // The selection is cleared first so that itemsChanged sees nothing selected and picks the
    // first item that remains.
    assignAndAnnounce(selected_, nullptr);
    itemsChanged();
}

bool PopUpButton::itemChosen(const Ref<MenuItem>& item) {
    if (!selectItem(item)) {
        return false;
    }
    // The item's own action wins, and its send result is returned. Otherwise the button's action
    // is sent and the choice counts as handled.
    if (item->action()) {
        return item->action().send(item.get());
    }
    sendAction();
    return true;
}

}  // namespace platform::ui
