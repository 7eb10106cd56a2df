/*
 * Caches the toolkit's sizes per measurer and remembers the size first seen for controls whose
 * width the layout chooses.
 */
#include "interface/layout/Measurer.h"

namespace layout {

std::optional<platform::graphics::Size> Measurer::drawnSize(const platform::ui::View& view,
                                                            std::optional<std::string_view> title, double width) const {
    if (controls_ == nullptr) {
        return std::nullopt;
    }
    // A missing title and an empty title make different keys, and so do different widths.
    Key key{&view, title ? std::optional<std::string>(*title) : std::nullopt, width};
    const auto found = drawn_.find(key);
    if (found != drawn_.end()) {
        return found->second;
    }
    const auto size = controls_->measure(view, title, width);
    drawn_.emplace(std::move(key), size);
    return size;
}

platform::graphics::Size Measurer::chosenSize(const platform::ui::View& view) const {
    return chosen_ != nullptr ? chosen_->sizeOf(view) : view.frame().size();
}

platform::graphics::Size ChosenSizes::sizeOf(const platform::ui::View& view) {
    const auto found = sizes_.find(&view);
    const auto self = view.weak_from_this().lock();
    // A new view at a freed address fails the weak-reference check and gets its own frame size
    // remembered.
    if (found != sizes_.end() && !found->second.view.expired() && found->second.view.lock() == self) {
        return found->second.size;
    }
    const platform::graphics::Size size = view.frame().size();
    sizes_[&view] = Entry{self, size};
    return size;
}

}  // namespace layout
