#include "interface/layout/Measurer.h"

namespace layout {

std::optional<platform::graphics::Size> Measurer::drawnSize(const platform::ui::View& view,
                                                            std::optional<std::string_view> title, double width) const {
    if (controls_ == nullptr) {
        return std::nullopt;
    }
    Key key{&view, title ? std::optional<std::string>(*title) : std::nullopt, width};
    const auto found = drawn_.find(key);
    if (found != drawn_.end()) {
        return found->second;
    }
    const auto size = controls_->measure(view, title, width);
    drawn_.emplace(std::move(key), size);
    return size;
}

}  // namespace layout
