#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/ToolbarItem.h"

namespace platform::ui {

// A window's toolbar: items in order and the identifier of the selected one.
class Toolbar : public Object, public ChangeCount {
public:
    explicit Toolbar(std::string identifier = {}) : identifier_(std::move(identifier)) {}
    ~Toolbar() override;

    const std::string& identifier() const { return identifier_; }
    const std::vector<Ref<ToolbarItem>>& items() const { return items_; }
    // An index past the end appends; an item of another toolbar moves here.
    void insertItem(Ref<ToolbarItem> item, size_t index);
    void addItem(Ref<ToolbarItem> item) { insertItem(std::move(item), items_.size()); }
    void removeItemAtIndex(size_t index);
    Ref<ToolbarItem> itemWithIdentifier(std::string_view identifier) const;

    // Any text may be set, also one no item carries.
    const std::string& selectedItemIdentifier() const { return selected_; }
    void setSelectedItemIdentifier(std::string identifier) { assignAndAnnounce(selected_, std::move(identifier)); }

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { assignAndAnnounce(visible_, visible); }

    // The user clicks an item: it becomes the selected item and its action
    // runs with the item as sender. False for no such item or a disabled one.
    bool clickItem(std::string_view identifier);

private:
    std::string identifier_;
    std::vector<Ref<ToolbarItem>> items_;
    std::string selected_;
    bool visible_ = true;
};

}  // namespace platform::ui
