#pragma once

#include <string>
#include <utility>

#include "platform/ui/Button.h"

namespace platform::ui {

class StatusItem;

// The button of a status item. While the item has a menu attached, a click
// opens that menu instead of sending the action.
class StatusBarButton : public Button {
public:
    explicit StatusBarButton(StatusItem& item) : item_(&item) {}

    StatusItem* statusItem() const { return item_; }
    // The text shown when the pointer rests on the item.
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string toolTip) { assignAndAnnounce(toolTip_, std::move(toolTip)); }

protected:
    void clicked(EventType releasedWith) override;

private:
    friend class StatusItem;
    StatusItem* item_;
    std::string toolTip_;
};

}  // namespace platform::ui
