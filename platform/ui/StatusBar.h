#pragma once

#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/StatusItem.h"

namespace platform::ui {

class Application;

// The system menu bar's status area: the application's status items.
class StatusBar {
public:
    static constexpr double kThickness = 22.0;

    explicit StatusBar(Application& application) : app_(application) {}
    ~StatusBar();
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    // A new item of the given length (StatusItem::VariableLength, ::SquareLength or points).
    Ref<StatusItem> statusItemWithLength(double length);
    void removeStatusItem(const StatusItem* item);
    const std::vector<Ref<StatusItem>>& items() const { return items_; }
    double thickness() const { return kThickness; }
    // Whether anything shows the status items to a person (a panel). Without,
    // as in a run without a display, nothing need change on their account.
    bool isShown() const { return shown_; }
    void setShown(bool shown) { shown_ = shown; }

private:
    Application& app_;
    bool shown_ = true;
    std::vector<Ref<StatusItem>> items_;
};

}  // namespace platform::ui
