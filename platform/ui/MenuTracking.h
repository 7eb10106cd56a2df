#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Menu.h"

namespace platform {
class RunLoop;
}

namespace platform::ui {

class StatusItem;

// Where a menu was asked to appear.
struct MenuPlacement {
    Ref<MenuItem> positioningItem;
    graphics::Point location;
    const View* view = nullptr;
    const StatusItem* statusItem = nullptr;
};

// Opens menus for the user, one at a time, and closes them. This is the path
// a front end (and the scripted user of the tests) goes through.
//
// Opening: the menu's delegate hears will-open, then the run loop enters the
// EventTracking mode, where only timers of that mode (or the common modes)
// fire, until the menu closes. Closing: the run loop leaves the mode, the
// delegate hears did-close, and only then does a chosen item's action run.
class MenuTracking {
public:
    explicit MenuTracking(RunLoop& runLoop) : runLoop_(runLoop) {}
    ~MenuTracking();

    MenuTracking(const MenuTracking&) = delete;
    MenuTracking& operator=(const MenuTracking&) = delete;

    using Placement = MenuPlacement;

    // Opens the menu; a menu open before closes first (without a choice).
    // False when the menu is missing or already open.
    bool open(const Ref<Menu>& menu, Placement placement = {});
    const Ref<Menu>& openMenu() const { return open_; }
    bool isTracking() const { return open_ != nullptr; }
    const std::optional<Placement>& lastPlacement() const { return lastPlacement_; }
    // The open menu is shown elsewhere from now on (its front end draws it
    // there); it stays open. False when no menu is open.
    bool place(Placement placement);

    // The pointer moves over an item of the open menu (or of a submenu of it).
    bool highlight(const Ref<MenuItem>& item);
    // The user chooses an item of the open menu or of one of its submenus: the
    // menu closes, then the item is performed. False (the menu stays open) for
    // an item that cannot be chosen: not in the open menu, a separator,
    // disabled, hidden, or opening a submenu.
    bool choose(const Ref<MenuItem>& item);
    // The item of the open menu (or its submenus) whose key equivalent and
    // modifiers match; nullptr when none does.
    Ref<MenuItem> itemForKeyEquivalent(std::string_view key, uint64_t modifierFlags) const;
    // Closes the open menu without a choice (Escape, a click elsewhere, or code
    // cancelling the tracking).
    void close();

private:
    void closeOpenMenu();
    static bool belongsTo(const MenuItem& item, const Menu& root);

    RunLoop& runLoop_;
    Ref<Menu> open_;
    uint64_t trackingMode_ = 0;  // the run loop's entry for the open menu's tracking
    std::optional<Placement> lastPlacement_;
};

}  // namespace platform::ui
