#pragma once

namespace platform::ui {

class Menu;
class MenuItem;

// Told when a menu opens and closes for the user, and when the pointer moves
// over an item. did-close comes before the action of a chosen item.
class MenuDelegate {
public:
    virtual ~MenuDelegate() = default;
    virtual void menuWillOpen(Menu&) {}
    virtual void menuDidClose(Menu&) {}
    virtual void menuWillHighlightItem(Menu&, MenuItem*) {}
};

}  // namespace platform::ui
