#pragma once

#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

enum class StackOrientation { Horizontal, Vertical };

// A view that lines up its arranged subviews in a row or a column. Every
// arranged view is also a subview; taking a view out of the arrangement
// leaves it a subview.
class StackView : public View {
public:
    using View::View;

    StackOrientation orientation() const { return orientation_; }
    void setOrientation(StackOrientation orientation) { orientation_ = orientation; }
    double spacing() const { return spacing_; }
    void setSpacing(double spacing) { assignAndAnnounce(spacing_, spacing); }

    const std::vector<Ref<View>>& arrangedSubviews() const { return arranged_; }
    void addArrangedSubview(Ref<View> view);
    // An index past the end appends.
    void insertArrangedSubview(Ref<View> view, size_t index);
    void removeArrangedSubview(const View* view);

private:
    StackOrientation orientation_ = StackOrientation::Vertical;
    double spacing_ = 8.0;
    std::vector<Ref<View>> arranged_;
};

}  // namespace platform::ui
