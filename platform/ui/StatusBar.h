#pragma once

#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/StatusItem.h"

namespace platform::ui {

class Application;

// The system menu bar's status area: the application's status items.
class StatusBar {
public:
    static constexpr double kThickness = 22.0;
    // Posted on the application's local centre when isShown changes.
    static constexpr std::string_view shownDidChangeNotification = "StatusBarShownDidChange";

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
    // as in a run without a display, nothing need change on their account,
    // and the person reaches the application some other way.
    bool isShown() const { return shown_; }
    void setShown(bool shown);

private:
    Application& app_;
    bool shown_ = true;
    std::vector<Ref<StatusItem>> items_;
};

}  // namespace platform::ui
