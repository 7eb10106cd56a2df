/*
 * Keeps the ordered arranged list inside the view's subviews and announces a change whenever that
 * list changes.
 */
#include "platform/ui/StackView.h"

#include <algorithm>

namespace platform::ui {

void StackView::addArrangedSubview(Ref<View> view) { insertArrangedSubview(std::move(view), arranged_.size()); }

void StackView::insertArrangedSubview(Ref<View> view, size_t index) {
    if (!view || !addSubview(view)) {
        return;
    }
    // An earlier entry for the same view is taken out first, so a re-added view moves instead of
    // appearing twice; that removal may announce a change of its own.
    removeArrangedSubview(view.get());
    // Clamping happens after the removal: with three arranged views, re-adding the first at index
    // 3 puts it at index 2, the end.
    index = std::min(index, arranged_.size());
    arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(index), std::move(view));
    announceChange();
}

void StackView::removeArrangedSubview(const View* view) {
    if (std::erase_if(arranged_, [view](const Ref<View>& v) { return v.get() == view; }) > 0) {
        announceChange();
    }
}

}  // namespace platform::ui
