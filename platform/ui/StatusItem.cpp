/*
 * Builds each status item's button inside its own borderless, status-level window and keeps both
 * sized to the item's length. The button's pointer back to the item is cleared when the item is
 * destroyed.
 */
#include "platform/ui/StatusItem.h"

#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"

namespace platform::ui {

StatusItem::StatusItem(StatusBar& bar, Application& application, double length)
    : bar_(&bar), app_(application), length_(length) {
    button_ = std::make_shared<StatusBarButton>(*this);
    button_->setFrame({0, 0, StatusBar::kThickness, StatusBar::kThickness});
    window_ = std::make_shared<Window>(application, graphics::Rect{0, 0, StatusBar::kThickness, StatusBar::kThickness},
                                       WindowStyle::Borderless);
    window_->setLevel(WindowLevel::Status);
    window_->contentView()->addSubview(button_);
    window_->orderFront();
    // setLength runs last, once the window and button exist, because it resizes both.
    setLength(length);
}

void StatusItem::setLength(double length) {
    length_ = length;
    // Any length not above zero, such as VariableLength (-1) or SquareLength (-2), gives a
    // 22-point square. A length of 60 gives a 60 by 22 window and button, and the window keeps its
    // origin.
    const double width = length > 0.0 ? length : StatusBar::kThickness;
    window_->setFrame({window_->frame().x, window_->frame().y, width, StatusBar::kThickness});
    button_->setFrame({0, 0, width, StatusBar::kThickness});
}

StatusItem::~StatusItem() {
    if (button_) {
        button_->item_ = nullptr;
    }
}

bool StatusItem::popUpStatusItemMenu(const Ref<Menu>& menu) {
    // The menu opens through the application's menu tracking, with the button and this item given
    // in the placement.
    return app_.menuTracking().open(menu, MenuTracking::Placement{nullptr, {}, button_.get(), this});
}

}  // namespace platform::ui
