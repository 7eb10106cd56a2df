#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/MenuDelegate.h"
#include "platform/ui/MenuItem.h"

namespace platform::ui {

class MenuTracking;
class PopUpButton;
class TextMeasurer;

// A list of menu items. A menu is opened for the user by the application's
// menu tracking (a status item, a pop-up button, a pop-up request); while it
// is open the run loop is in the EventTracking mode. Items may be inserted
// and removed at any time, also while the menu is open.
class Menu : public Object, public ChangeCount {
public:
    explicit Menu(std::string title = {});
    ~Menu() override;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { assignAndAnnounce(title_, std::move(title)); }

    // --- Items ---------------------------------------------------------------
    const std::vector<Ref<MenuItem>>& items() const { return items_; }
    size_t numberOfItems() const { return items_.size(); }
    // nullptr out of range.
    Ref<MenuItem> itemAtIndex(int64_t index) const;
    // -1 when absent.
    int64_t indexOfItem(const MenuItem* item) const;
    Ref<MenuItem> itemWithTag(int64_t tag) const;
    int64_t indexOfItemWithTag(int64_t tag) const;
    Ref<MenuItem> itemWithTitle(std::string_view title) const;
    int64_t indexOfItemWithTitle(std::string_view title) const;

    // An item still in another menu leaves that menu first; one of this menu moves.
    void addItem(Ref<MenuItem> item);
    // False (nothing inserted) when the index is past the end or the item is missing.
    bool insertItem(Ref<MenuItem> item, int64_t index);
    Ref<MenuItem> addItemWithTitle(std::string title, Action action = {}, std::string keyEquivalent = {});
    // nullptr when the index is past the end.
    Ref<MenuItem> insertItemWithTitle(std::string title, int64_t index);
    bool removeItem(const MenuItem* item);
    bool removeItemAtIndex(int64_t index);
    void removeAllItems();

    // Runs the action of the item at the index as if chosen (without opening the menu).
    bool performActionForItemAtIndex(int64_t index);

    // --- Delegate and tracking ---------------------------------------------
    MenuDelegate* delegate() const { return delegate_; }
    void setDelegate(MenuDelegate* delegate) { delegate_ = delegate; }
    Menu* supermenu() const { return supermenu_; }
    // Open for the user (as the tracked menu itself, not as a submenu).
    bool isOpen() const { return tracker_ != nullptr; }
    // The item under the pointer while open.
    MenuItem* highlightedItem() const { return highlighted_; }
    // Closes the menu without a choice when it is open; nothing otherwise.
    void cancelTracking();
    void cancelTrackingWithoutAnimation() { cancelTracking(); }
    // Whether the menu can be used while a modal alert or panel runs.
    virtual bool worksWhenModal() const { return worksWhenModal_; }
    void setWorksWhenModal(bool works) { worksWhenModal_ = works; }
    // The pop-up button whose menu this is, if any.
    PopUpButton* popUpButton() const { return popUpOwner_; }

    // --- Size ---------------------------------------------------------------
    double minimumWidth() const { return minimumWidth_; }
    void setMinimumWidth(double width) { minimumWidth_ = width; }
    // Widest visible entry (a custom view's width, or the title with room for
    // a tick and a key equivalent), at least the minimum width; the heights
    // of the visible entries added up.
    graphics::Size size(const TextMeasurer& measurer) const;
    static constexpr double kItemHeight = 22.0;
    static constexpr double kSeparatorHeight = 11.0;
    static constexpr double kTitlePadding = 48.0;

private:
    friend class MenuItem;
    friend class MenuTracking;
    friend class PopUpButton;

    void detach(MenuItem& item);

    std::string title_;
    std::vector<Ref<MenuItem>> items_;
    MenuDelegate* delegate_ = nullptr;
    Menu* supermenu_ = nullptr;
    MenuTracking* tracker_ = nullptr;
    MenuItem* highlighted_ = nullptr;
    PopUpButton* popUpOwner_ = nullptr;
    bool worksWhenModal_ = false;
    double minimumWidth_ = 0.0;
};

}  // namespace platform::ui
