/*
 * Opens one menu at a time, locates items by key equivalent, and closes the menu before performing
 * a chosen item. Opening notifies the delegate, marks the menu with this tracker and pushes the
 * EventTracking run-loop mode. Closing pops that mode and then notifies the delegate. An item is
 * accepted only when the supermenu chain from its own menu reaches the open menu. The delegate may
 * reopen, close or edit menus from its callbacks, so held references keep the menu and items alive
 * across those calls.
 */
#include "platform/ui/MenuTracking.h"

#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Event.h"

namespace platform::ui {

namespace {

// Only these four modifiers are compared, so any other flag bits in the event do not prevent a
// match.
constexpr uint64_t kKeyModifiers =
    ModifierFlag::Shift | ModifierFlag::Control | ModifierFlag::Option | ModifierFlag::Command;

// Searches depth first in item order and returns the first match. An item that opens a submenu is
// never a match itself, only the items inside its submenu.
Ref<MenuItem> findKeyEquivalent(const Menu& menu, std::string_view key, uint64_t modifiers) {
    for (const Ref<MenuItem>& item : menu.items()) {
        if (item->hasSubmenu()) {
            if (auto found = findKeyEquivalent(*item->submenu(), key, modifiers)) {
                return found;
            }
            continue;
        }
        if (!item->keyEquivalent().empty() && item->keyEquivalent() == key &&
            (item->keyEquivalentModifierMask() & kKeyModifiers) == (modifiers & kKeyModifiers) && item->isEnabled() &&
            !item->isHidden()) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace

MenuTracking::~MenuTracking() {
    if (open_) {
        open_->tracker_ = nullptr;
    }
}

bool MenuTracking::belongsTo(const MenuItem& item, const Menu& root) {
    // Walks from the item's own menu up through each supermenu, so an item nested at any depth
    // under the root counts as belonging to it.
    for (const Menu* menu = item.menu(); menu != nullptr; menu = menu->supermenu()) {
        if (menu == &root) {
            return true;
        }
    }
    return false;
}

bool MenuTracking::open(const Ref<Menu>& menu, Placement placement) {
    if (!menu || menu->isOpen()) {
        return false;
    }
    if (open_) {
        close();
    }
    lastPlacement_ = std::move(placement);
    // This reference keeps the menu alive even if the delegate lets go of its own references
    // during menuWillOpen.
    const Ref<Menu> keep = menu;
    if (MenuDelegate* delegate = menu->delegate()) {
        delegate->menuWillOpen(*menu);
    }
    // A reentrant open() from the delegate has already set open_, so this call gives way to that
    // menu.
    if (open_) {
        return false;  // the delegate opened another menu meanwhile
    }
    open_ = menu;
    menu->tracker_ = this;
    announceInterfaceChange();
    // The returned entry is stored so that closeOpenMenu pops exactly this mode.
    trackingMode_ = runLoop_.pushMode(RunLoopMode::EventTracking);
    return true;
}

bool MenuTracking::place(Placement placement) {
    if (!open_) {
        return false;
    }
    lastPlacement_ = std::move(placement);
    announceInterfaceChange();
    return true;
}

bool MenuTracking::highlight(const Ref<MenuItem>& item) {
    if (!open_ || !item || !belongsTo(*item, *open_)) {
        return false;
    }
    Menu* menu = item->menu();
    menu->highlighted_ = item.get();
    if (MenuDelegate* delegate = menu->delegate()) {
        delegate->menuWillHighlightItem(*menu, item.get());
    }
    return true;
}

Ref<MenuItem> MenuTracking::itemForKeyEquivalent(std::string_view key, uint64_t modifierFlags) const {
    return open_ ? findKeyEquivalent(*open_, key, modifierFlags) : nullptr;
}

bool MenuTracking::choose(const Ref<MenuItem>& item) {
    if (!open_ || !item || !belongsTo(*item, *open_) || item->isSeparatorItem() || !item->isEnabled() ||
        item->isHidden() || item->hasSubmenu()) {
        return false;
    }
    const Ref<MenuItem> chosen = item;
    Menu* owner = item->menu();
    // The owner is held alive because closing runs delegate code that could drop the last
    // reference to the menu.
    const auto keepOwner = owner->weak_from_this().lock();
    closeOpenMenu();
    // The chosen item acts even when the delegate took it out of its menu as
    // the menu closed (an item shown only while the menu is open).
    if (chosen->menu() == owner) {
        owner->performActionForItemAtIndex(owner->indexOfItem(chosen.get()));
    } else {
        chosen->action().send(chosen.get());
    }
    return true;
}

void MenuTracking::close() {
    if (open_) {
        closeOpenMenu();
    }
}

void MenuTracking::closeOpenMenu() {
    // open_ is cleared before any callback runs, so a delegate that calls open() from menuDidClose
    // finds no menu open. The mode entry is reset to 0 as it is popped.
    const Ref<Menu> menu = std::move(open_);
    open_.reset();
    menu->tracker_ = nullptr;
    menu->highlighted_ = nullptr;
    announceInterfaceChange();
    runLoop_.popMode(std::exchange(trackingMode_, 0));
    if (MenuDelegate* delegate = menu->delegate()) {
        delegate->menuDidClose(*menu);
    }
}

}  // namespace platform::ui
