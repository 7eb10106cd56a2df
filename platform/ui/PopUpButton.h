#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"

namespace platform::ui {

// A button showing one item of its menu, chosen from the menu.
//
// Selection: by index, tag or title, reporting failure (false, selection kept)
// when there is no such item; -1 selects nothing. An empty pop-up selects the
// first item added to it; when the selected item is removed the first item
// left is selected. A pull-down button selects nothing by itself.
//
// A user's choice (through the menu) selects the item, then sends the item's
// own action when it has one, else the pop-up's action.
class PopUpButton : public Button {
public:
    explicit PopUpButton(bool pullsDown = false);
    ~PopUpButton() override;

    const Ref<Menu>& menu() const { return menu_; }
    bool pullsDown() const { return pullsDown_; }
    void setPullsDown(bool pullsDown) { pullsDown_ = pullsDown; }

    // --- Items -----------------------------------------------------------------
    size_t numberOfItems() const { return menu_->numberOfItems(); }
    const std::vector<Ref<MenuItem>>& itemArray() const { return menu_->items(); }
    Ref<MenuItem> itemAtIndex(int64_t index) const { return menu_->itemAtIndex(index); }
    Ref<MenuItem> itemWithTitle(std::string_view title) const { return menu_->itemWithTitle(title); }
    Ref<MenuItem> lastItem() const;
    std::vector<std::string> itemTitles() const;
    int64_t indexOfItem(const MenuItem* item) const { return menu_->indexOfItem(item); }
    int64_t indexOfItemWithTag(int64_t tag) const { return menu_->indexOfItemWithTag(tag); }
    int64_t indexOfItemWithTitle(std::string_view title) const { return menu_->indexOfItemWithTitle(title); }
    // An item of the same title is removed first.
    Ref<MenuItem> addItemWithTitle(std::string title);
    void addItemsWithTitles(const std::vector<std::string>& titles);
    // nullptr when the index is past the end.
    Ref<MenuItem> insertItemWithTitle(std::string title, int64_t index);
    bool removeItemAtIndex(int64_t index) { return menu_->removeItemAtIndex(index); }
    bool removeItemWithTitle(std::string_view title) { return menu_->removeItemAtIndex(indexOfItemWithTitle(title)); }
    void removeAllItems() { menu_->removeAllItems(); }

    // --- Selection -----------------------------------------------------------------
    Ref<MenuItem> selectedItem() const { return selected_; }
    // -1 when nothing is selected.
    int64_t indexOfSelectedItem() const;
    // The selected item's tag; -1 when nothing is selected.
    int64_t selectedTag() const { return selected_ ? selected_->tag() : -1; }
    std::string titleOfSelectedItem() const { return selected_ ? selected_->title() : std::string(); }
    bool selectItemAtIndex(int64_t index);
    bool selectItemWithTag(int64_t tag);
    bool selectItemWithTitle(std::string_view title);
    // nullptr selects nothing; false for an item of another menu.
    bool selectItem(const Ref<MenuItem>& item);

    // The shown title: the selected item's.
    std::string stringValue() const override { return titleOfSelectedItem(); }
    // The integer value is the selected index.
    int64_t integerValue() const override { return indexOfSelectedItem(); }
    void setIntegerValue(int64_t value) override { selectItemAtIndex(value); }

protected:
    // A click opens the menu: that is the application's menu tracking's job,
    // so a click without it does nothing here.
    void clicked(EventType) override {}

private:
    friend class Menu;

    void itemsChanged();
    void itemRemoved(const MenuItem* item);
    bool itemChosen(const Ref<MenuItem>& item);

    Ref<Menu> menu_;
    Ref<MenuItem> selected_;
    bool pullsDown_;
};

}  // namespace platform::ui
