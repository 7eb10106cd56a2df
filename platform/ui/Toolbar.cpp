/*
 * Keeps an ordered list of toolbar items and the selected identifier, announcing each change. Each
 * item's toolbar_ back pointer is set on insertion and cleared on removal and in the destructor,
 * so it names only the toolbar holding the item.
 */
#include "platform/ui/Toolbar.h"

#include <algorithm>

namespace platform::ui {

Toolbar::~Toolbar() {
    for (const Ref<ToolbarItem>& item : items_) {
        item->toolbar_ = nullptr;
    }
}

void Toolbar::insertItem(Ref<ToolbarItem> item, size_t index) {
    if (!item) {
        return;
    }
    // An item already here is erased first, so the index counts after removal: moving one of 3
    // items to index 5 appends it at 2.
    if (item->toolbar_ != nullptr) {
        auto& others = item->toolbar_->items_;
        std::erase_if(others, [&item](const Ref<ToolbarItem>& i) { return i == item; });
    }
    item->toolbar_ = this;
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    announceChange();
}

void Toolbar::removeItemAtIndex(size_t index) {
    if (index < items_.size()) {
        items_[index]->toolbar_ = nullptr;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        announceChange();
    }
}

Ref<ToolbarItem> Toolbar::itemWithIdentifier(std::string_view identifier) const {
    for (const Ref<ToolbarItem>& item : items_) {
        if (item->itemIdentifier() == identifier) {
            return item;
        }
    }
    return nullptr;
}

bool Toolbar::clickItem(std::string_view identifier) {
    const Ref<ToolbarItem> item = itemWithIdentifier(identifier);
    if (!item || !item->isEnabled()) {
        return false;
    }
    // The selection changes before the action runs, so the action sees the clicked item as
    // selected.
    assignAndAnnounce(selected_, item->itemIdentifier());
    item->action().send(item.get());
    return true;
}

}  // namespace platform::ui
