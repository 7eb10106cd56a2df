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

private:
    Application& app_;
    std::vector<Ref<StatusItem>> items_;
};

}  // namespace platform::ui
