/*
 * Implements a top-level window: its frame, content view, ordering, key state, closing, child
 * windows and sheets. Showing, hiding and key changes go through the owning Application, which the
 * window registers with at construction. Parent, child and sheet links are owning Refs in one
 * direction and raw back-pointers in the other, and these methods and the destructor keep the two
 * in step. Closing and sheet events go first to the delegate and then to the application's local
 * notification centre.
 */
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screens.h"

namespace platform::ui {

Window::Window(Application& application, graphics::Rect frame, uint32_t styleMask)
    : app_(application), appLifetime_(application.lifetime()), frame_(frame), styleMask_(styleMask) {
    app_.registerWindow(*this);
    // Every window starts with an empty content view sized to its frame.
    setContentView(std::make_shared<View>());
}

Window::~Window() {
    for (const Ref<Window>& child : children_) {
        child->parent_ = nullptr;
    }
    for (const AttachedSheet& sheet : sheets_) {
        sheet.window->sheetParent_ = nullptr;
    }
    if (contentView_) {
        contentView_->hostWindow_ = nullptr;
    }
    // If the application has already been destroyed, unregistering would touch freed memory.
    if (!appLifetime_.expired()) {
        app_.unregisterWindow(*this);
    }
}

void Window::setFrame(graphics::Rect frame, bool animate) {
    // The change is recorded before frame_ is assigned, because animationResizeTime measures
    // against the old frame. For example, a move of 300 points gives 0.4 s.
    lastFrameChange_ = FrameChange{frame, animate, animate ? animationResizeTime(frame) : 0.0};
    assignAndAnnounce(frame_, frame);
    if (contentView_) {
        contentView_->setFrame({0, 0, frame.width, frame.height});
    }
}

double Window::animationResizeTime(const graphics::Rect& newFrame) const {
    // A fixed pace: 0.2 s for every 150 points the frame moves or grows.
    const double distance = std::fabs(newFrame.x - frame_.x) + std::fabs(newFrame.y - frame_.y) +
                            std::fabs(newFrame.width - frame_.width) + std::fabs(newFrame.height - frame_.height);
    // Short changes still take 0.2 s: a move of 30 points gives 0.2 × max(1, 0.2) = 0.2 s.
    return 0.2 * std::max(1.0, distance / 150.0);
}

void Window::center() {
    const auto screen = app_.screens().mainScreen();
    // With no main screen the window stays where it is.
    if (!screen) {
        return;
    }
    const graphics::Rect area = screen->visibleFrame;
    // For example, a visible frame with midX 720 and a window 401 wide gives x = floor(519.5) =
    // 519.
    setFrameOrigin({std::floor(area.midX() - frame_.width / 2), std::floor(area.midY() - frame_.height / 2)});
}

void Window::setContentView(Ref<View> view) {
    if (contentView_) {
        contentView_->hostWindow_ = nullptr;
    }
    contentView_ = std::move(view);
    if (contentView_) {
        // The new content view becomes the root of its own tree, so window() on its subviews finds
        // this window.
        contentView_->removeFromSuperview();
        contentView_->hostWindow_ = this;
        contentView_->setFrame({0, 0, frame_.width, frame_.height});
    }
    announceChange();
}

void Window::orderFront() {
    visible_ = true;
    app_.windowShown(*this);
    for (const Ref<Window>& child : children_) {
        // addChildWindow refuses cycles, which keeps this recursion finite.
        child->orderFront();
    }
}

void Window::orderOut() {
    if (!visible_) {
        // An early return keeps a hidden window from telling the application twice.
        return;
    }
    visible_ = false;
    for (const Ref<Window>& child : children_) {
        child->orderOut();
    }
    // Child windows are hidden before the application hears about this window.
    app_.windowHidden(*this);
}

void Window::makeKeyWindow() {
    // An invisible window, or a window that refuses key status, leaves the key window unchanged.
    if (visible_ && canBecomeKeyWindow()) {
        app_.setKeyWindow(this);
    }
}

void Window::makeKeyAndOrderFront() {
    orderFront();
    makeKeyWindow();
}

bool Window::isKeyWindow() const { return app_.keyWindow() == this; }

// Both becomeKey and resignKey are private and are called by Application. The delegate hears
// first, then the centre.
void Window::becomeKey() {
    if (delegate_ != nullptr) {
        delegate_->windowDidBecomeKey(*this);
    }
    app_.localCenter().post(std::string(didBecomeKeyNotification), this);
}

void Window::resignKey() {
    if (delegate_ != nullptr) {
        delegate_->windowDidResignKey(*this);
    }
    app_.localCenter().post(std::string(didResignKeyNotification), this);
}

void Window::close() {
    // This strong Ref keeps the window alive through the delegate, the observers and orderOut,
    // even if one of them drops the last other Ref.
    const auto keep = weak_from_this().lock();
    if (delegate_ != nullptr) {
        delegate_->windowWillClose(*this);
    }
    app_.localCenter().post(std::string(willCloseNotification), this);
    orderOut();
}

bool Window::performClose() {
    // A window without the Closable bit refuses to close before the delegate is asked.
    if ((styleMask_ & WindowStyle::Closable) == 0 || (delegate_ != nullptr && !delegate_->windowShouldClose(*this))) {
        return false;
    }
    close();
    return true;
}

Appearance Window::effectiveAppearance() const {
    if (appearance_) {
        return *appearance_;
    }
    // A child window follows its parent, and a sheet follows the window it is attached to, before
    // falling back to the application.
    if (parent_ != nullptr) {
        return parent_->effectiveAppearance();
    }
    if (sheetParent_ != nullptr) {
        return sheetParent_->effectiveAppearance();
    }
    return app_.effectiveAppearance();
}

void Window::addChildWindow(const Ref<Window>& child) {
    if (!child || child.get() == this) {
        return;
    }
    // The walk climbs from this window through its parents, and if the child is found among them
    // the call is ignored.
    for (const Window* ancestor = this; ancestor != nullptr; ancestor = ancestor->parent_) {
        if (ancestor == child.get()) {
            return;  // would make a cycle
        }
    }
    if (child->parent_ != nullptr) {
        child->parent_->removeChildWindow(child.get());
    }
    child->parent_ = this;
    children_.push_back(child);
    announceChange();
    if (visible_) {
        // A child added to a visible parent is shown at once, while a hidden parent leaves it
        // hidden.
        child->orderFront();
    }
}

void Window::removeChildWindow(const Window* child) {
    const auto found =
        std::find_if(children_.begin(), children_.end(), [child](const Ref<Window>& w) { return w.get() == child; });
    if (found == children_.end()) {
        return;
    }
    // This copy keeps the child alive while its back-pointer is cleared and it leaves the vector.
    const Ref<Window> keep = *found;
    keep->parent_ = nullptr;
    children_.erase(found);
    announceChange();
}

bool Window::beginSheet(const Ref<Window>& sheet, SheetCompletion completion) {
    // A window can be attached as a sheet to only one parent at a time.
    if (!sheet || sheet.get() == this || sheet->sheetParent_ != nullptr) {
        return false;
    }
    // The sheet knows its parent while will-begin is heard, so an observer can tell which sheet it is.
    sheet->sheetParent_ = this;
    // The notification carries the parent window as its object, not the sheet.
    app_.localCenter().post(std::string(willBeginSheetNotification), this);
    sheets_.push_back(AttachedSheet{sheet, std::move(completion)});
    sheet->makeKeyAndOrderFront();
    return true;
}

bool Window::endSheet(const Window* sheet, int64_t response) {
    const auto found = std::find_if(sheets_.begin(), sheets_.end(),
                                    [sheet](const AttachedSheet& s) { return s.window.get() == sheet; });
    if (found == sheets_.end()) {
        return false;
    }
    // The entry is copied before the erase, so the sheet and its completion outlive their removal
    // from sheets_. This lets the completion begin another sheet safely.
    const AttachedSheet ended = *found;
    sheets_.erase(found);
    ended.window->sheetParent_ = nullptr;
    ended.window->orderOut();
    if (ended.completion) {
        ended.completion(response);
    }
    app_.localCenter().post(std::string(didEndSheetNotification), this);
    return true;
}

std::vector<Ref<Window>> Window::sheets() const {
    std::vector<Ref<Window>> windows;
    for (const AttachedSheet& sheet : sheets_) {
        windows.push_back(sheet.window);
    }
    return windows;
}

// The front of sheets_ is the sheet that has been attached the longest.
Ref<Window> Window::attachedSheet() const { return sheets_.empty() ? nullptr : sheets_.front().window; }

// Only the number of drags is counted here, and the event is not read.
void Window::performDrag(const Event&) { ++drags_; }

}  // namespace platform::ui
