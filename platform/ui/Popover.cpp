/*
 * Shows and closes a floating borderless window that holds a view controller's view next to a
 * rectangle. It reports each transition to the application and posts notifications on the local
 * centre. The application is notified only while a weak lifetime token shows that it still exists.
 */
#include "platform/ui/Popover.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"

namespace platform::ui {

Popover::Popover(Application& application)
    : app_(application),
      appLifetime_(application.lifetime()),
      window_(
          std::make_shared<Window>(application, graphics::Rect{}, WindowStyle::Borderless | WindowStyle::Resizable)) {
    window_->setLevel(WindowLevel::Floating);
}

Popover::~Popover() {
    // The token is expired once the application is gone, and then app_ must not be touched.
    if (!appLifetime_.expired()) {
        app_.popoverClosed(*this);
    }
}

void Popover::show(graphics::Rect relativeTo, const Ref<View>& ofView, RectEdge preferredEdge) {
    positioning_ = Positioning{relativeTo, ofView.get(), preferredEdge};
    if (shown_) {
        return;
    }
    // Holding this popover keeps it alive even if a notification observer drops the last outside
    // reference.
    const auto keep = weak_from_this().lock();
    app_.localCenter().post(std::string(willShowNotification), this);
    shown_ = true;
    app_.popoverShown(*this);
    graphics::Size size = contentSize_;
    if (controller_ && controller_->view()) {
        window_->setContentView(controller_->view());
        // A zero or negative contentSize in either dimension falls back to the content view's
        // frame size.
        if (size.width <= 0 || size.height <= 0) {
            size = controller_->view()->frame().size();
        }
    }
    // The window hangs below the rectangle's y. For a rectangle at y 100 and a height of 40, the
    // frame starts at y 60.
    window_->setFrame({relativeTo.x, relativeTo.y - size.height, size.width, size.height});
    window_->orderFront();
    app_.localCenter().post(std::string(didShowNotification), this);
}

void Popover::close() {
    if (!shown_) {
        return;
    }
    const auto keep = weak_from_this().lock();
    shown_ = false;
    app_.popoverClosed(*this);
    window_->orderOut();
    app_.localCenter().post(std::string(didCloseNotification), this);
}

}  // namespace platform::ui
