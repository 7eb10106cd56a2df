/*
 * Keeps a tree of views. A superview owns its subviews through Ref, and each child keeps a raw
 * back-pointer in superview_. addSubview, removeFromSuperview and replaceSubview keep the owning
 * vector and the back-pointers in step, refuse changes that would make a cycle, and announce the
 * change on the parent. The window, the appearance and the hidden state are found by walking
 * superview_ upward, and only the root's hostWindow_ gives the window.
 */
#include "platform/ui/View.h"

#include <algorithm>

#include "platform/ui/Window.h"

namespace platform::ui {

View::~View() {
    for (const Ref<View>& subview : subviews_) {
        // Subviews that are still held elsewhere must not keep pointing at the freed parent.
        subview->superview_ = nullptr;
    }
}

bool View::isHiddenOrHasHiddenAncestor() const {
    for (const View* view = this; view != nullptr; view = view->superview_) {
        if (view->hidden_) {
            return true;
        }
    }
    return false;
}

bool View::addSubview(Ref<View> view) {
    // isDescendantOf(view) means that this view sits inside view, so adding view here would make a
    // cycle.
    if (!view || view.get() == this || isDescendantOf(view.get())) {
        return false;
    }
    // If the view is in another superview, it leaves it first, and that old parent announces its
    // own change.
    view->removeFromSuperview();
    view->superview_ = this;
    subviews_.push_back(std::move(view));
    announceChange();
    return true;
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (parent == nullptr) {
        return;
    }
    superview_ = nullptr;
    // The erase may release the last Ref to this view: nothing of it is used after.
    auto& siblings = parent->subviews_;
    const auto found =
        std::find_if(siblings.begin(), siblings.end(), [this](const Ref<View>& v) { return v.get() == this; });
    if (found != siblings.end()) {
        // This copy holds the view until the function returns, even if the vector held the last
        // Ref.
        const Ref<View> keep = *found;
        siblings.erase(found);
        parent->announceChange();
    }
}

bool View::replaceSubview(const View* oldView, Ref<View> replacement) {
    const auto found =
        std::find_if(subviews_.begin(), subviews_.end(), [oldView](const Ref<View>& v) { return v.get() == oldView; });
    if (found == subviews_.end() || !replacement || replacement.get() == this || isDescendantOf(replacement.get())) {
        return false;
    }
    // Replacing a view with itself succeeds and changes nothing.
    if (replacement.get() == oldView) {
        return true;
    }
    // The index is taken before the replacement leaves its old place, because its removal can
    // shift later siblings.
    const size_t position = static_cast<size_t>(found - subviews_.begin());
    const Ref<View> old = *found;
    replacement->removeFromSuperview();
    old->superview_ = nullptr;
    replacement->superview_ = this;
    // The replacement may have been a sibling before the old view: find the old view again.
    const auto again =
        std::find_if(subviews_.begin(), subviews_.end(), [oldView](const Ref<View>& v) { return v.get() == oldView; });
    if (again != subviews_.end()) {
        *again = std::move(replacement);
    } else {
        // If the old view can no longer be found, the replacement goes in at the recorded index,
        // clamped to the end of the vector.
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(position, subviews_.size())),
                         std::move(replacement));
    }
    announceChange();
    return true;
}

bool View::isDescendantOf(const View* ancestor) const {
    for (const View* view = this; view != nullptr; view = view->superview_) {
        if (view == ancestor) {
            return true;
        }
    }
    return false;
}

Window* View::window() const {
    const View* root = this;
    while (root->superview_ != nullptr) {
        root = root->superview_;
    }
    // A hostWindow_ on any view other than the root is not consulted.
    return root->hostWindow_;
}

Appearance View::effectiveAppearance() const {
    if (appearance_) {
        return *appearance_;
    }
    if (superview_ != nullptr) {
        return superview_->effectiveAppearance();
    }
    if (hostWindow_ != nullptr) {
        return hostWindow_->effectiveAppearance();
    }
    return Appearance::Light;
}

void View::setWantsLayer(bool wants) {
    // Asking again while a layer already exists keeps that layer.
    if (wants && !layer_) {
        layer_ = std::make_unique<Layer>();
    } else if (!wants) {
        layer_.reset();
    }
}

void View::setAnimationForKey(const std::string& key, std::optional<Animation> animation) {
    if (animation) {
        animations_[key] = std::move(*animation);
    } else {
        animations_.erase(key);
    }
}

const Animation* View::animationForKey(const std::string& key) const {
    const auto found = animations_.find(key);
    return found == animations_.end() ? nullptr : &found->second;
}

void View::mouseDown(const Event& event) {
    Window* host = window();
    // The base mouseDownCanMoveWindow returns false, so only subclasses that override it drag the
    // window, and only while they are in a window.
    if (host != nullptr && mouseDownCanMoveWindow()) {
        host->performDrag(event);
    }
}

}  // namespace platform::ui
