/*
 * Lays out views in rows and columns made of views, nested boxes, spacers and fixed gaps, and
 * sizes each view through a Measurer. A box's size is its content plus padding, widened to
 * minWidth. placeItems moves a cursor along the main axis, aligns each item across it, and gives
 * spacers in a row the width left over. When a group view is set, it takes the box's whole frame
 * and the items are placed inside it; a group that is a stack view has its arranged list rebuilt
 * in item order. The builder calls are chained first, and place or layOut runs last.
 */
#include "interface/layout/Box.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "interface/layout/NaturalSize.h"

namespace ui = platform::ui;
using platform::Ref;
using platform::graphics::Point;
using platform::graphics::Size;

namespace layout {

// For a view item, width and height are the requested size, where 0 means the natural size; for a
// gap, both hold the gap's size. box is used only by nested items.
struct Box::Item {
    enum class Kind { View, Nested, Spacer, Gap };
    Kind kind = Kind::View;
    Ref<ui::View> view;
    double width = 0.0;
    double height = 0.0;
    std::vector<std::string> titles;
    Box box;
};

namespace {

// Puts the view into the target: a stack view arranges it after the others.
void attach(ui::View& target, const Ref<ui::View>& view) {
    // Attaching a view twice does nothing: a stack never arranges the same view twice, and a plain
    // view is not added again to a container it is already in.
    if (auto* stack = dynamic_cast<ui::StackView*>(&target)) {
        const auto& arranged = stack->arrangedSubviews();
        if (std::find(arranged.begin(), arranged.end(), view) == arranged.end()) {
            stack->addArrangedSubview(view);
        }
    } else if (view->superview() != &target) {
        target.addSubview(view);
    }
}

}  // namespace

Box Box::row(double spacing) {
    Box box;
    box.isRow_ = true;
    box.spacing_ = spacing;
    // Rows centre their items across by default; columns keep the default alignment.
    box.align_ = Align::Center;
    return box;
}

Box Box::column(double spacing) {
    Box box;
    box.spacing_ = spacing;
    return box;
}

Box& Box::add(Ref<ui::View> view, double width, double height) {
    // A null view adds nothing, and the box is still returned for chaining.
    if (view) {
        auto item = std::make_shared<Item>();
        item->view = std::move(view);
        item->width = width;
        item->height = height;
        items_.push_back(std::move(item));
    }
    return *this;
}

// The titles widen the view so that it fits the widest of them.
Box& Box::addFitting(Ref<ui::View> view, std::vector<std::string> titles) {
    add(std::move(view));
    if (!items_.empty() && items_.back()->view) {
        items_.back()->titles = std::move(titles);
    }
    return *this;
}

Box& Box::add(Box box) {
    auto item = std::make_shared<Item>();
    item->kind = Item::Kind::Nested;
    item->box = std::move(box);
    items_.push_back(std::move(item));
    return *this;
}

Box& Box::spacer() {
    auto item = std::make_shared<Item>();
    item->kind = Item::Kind::Spacer;
    items_.push_back(std::move(item));
    return *this;
}

Box& Box::gap(double size) {
    auto item = std::make_shared<Item>();
    item->kind = Item::Kind::Gap;
    // Both fields are set, so the gap measures the same along a row or a column.
    item->width = item->height = size;
    items_.push_back(std::move(item));
    return *this;
}

Box& Box::align(Align align) {
    align_ = align;
    return *this;
}

Box& Box::padding(double top, double left, double bottom, double right) {
    top_ = top;
    left_ = left;
    bottom_ = bottom;
    right_ = right;
    return *this;
}

Box& Box::minWidth(double width) {
    minWidth_ = width;
    return *this;
}

Box& Box::group(Ref<ui::View> view) {
    group_ = std::move(view);
    return *this;
}

namespace {

// Starts from the natural size and widens it to fit each title. A positive width then replaces
// that with the size wrapped to that width, dropping the title widening, and a positive height
// overrides the height. Both are rounded up, so 40.2 becomes 41.
Size viewSize(const ui::View& view, double width, double height, const std::vector<std::string>& titles,
              const Measurer& measurer) {
    Size size = naturalSize(view, measurer);
    for (const auto& title : titles) {
        const Size fitting = naturalSizeWithTitle(view, title, measurer);
        size = {std::max(size.width, fitting.width), std::max(size.height, fitting.height)};
    }
    if (width > 0.0) {
        size = naturalSizeInWidth(view, width, measurer);
    }
    if (height > 0.0) {
        size.height = height;
    }
    return {std::ceil(size.width), std::ceil(size.height)};
}

}  // namespace

// Spacing goes only between measured items. Spacers add nothing here, and gaps add their size with
// no spacing. For example, a row with spacing 8, a 50-wide view, a gap of 10 and a 30-wide view
// measures 50 + 10 + 8 + 30 = 98.
Size Box::contentSize(const Measurer& measurer) const {
    double along = 0.0;
    double across = 0.0;
    bool spaced = false;
    for (const auto& item : items_) {
        Size size;
        switch (item->kind) {
            case Item::Kind::View:
                size = viewSize(*item->view, item->width, item->height, item->titles, measurer);
                break;
            case Item::Kind::Nested:
                size = item->box.size(measurer);
                break;
            case Item::Kind::Spacer:
                continue;
            case Item::Kind::Gap:
                along += item->width;
                continue;
        }
        along += (spaced ? spacing_ : 0.0) + (isRow_ ? size.width : size.height);
        across = std::max(across, isRow_ ? size.height : size.width);
        spaced = true;
    }
    return isRow_ ? Size{along, across} : Size{across, along};
}

Size Box::size(const Measurer& measurer) const {
    const Size content = contentSize(measurer);
    // minWidth applies to the width only; the height is always content plus padding.
    return {std::max(content.width + left_ + right_, minWidth_), content.height + top_ + bottom_};
}

void Box::place(ui::View& container, Point origin, const Measurer& measurer) const {
    placeItems(container, origin, size(measurer).width, measurer);
}

Size Box::layOut(ui::View& view, const Measurer& measurer) const {
    const Size total = size(measurer);
    // layOut places the items from (0, 0) and sizes the view to fit, unlike place, which leaves
    // the container's size alone.
    placeItems(view, {0, 0}, total.width, measurer);
    view.setFrameSize(total);
    return total;
}

void Box::placeItems(ui::View& container, Point origin, double width, const Measurer& measurer) const {
    const Size content = contentSize(measurer);
    const double height = content.height + top_ + bottom_;
    ui::View* target = &container;
    Point start{origin.x + left_, origin.y + top_};
    if (group_) {
        // The group view takes the full frame including padding, and the items are then placed
        // relative to it, starting at the padding.
        group_->setFrame({origin.x, origin.y, width, height});
        attach(container, group_);
        if (auto* stack = dynamic_cast<ui::StackView*>(group_.get())) {
            // The box's items in its order are all the stack arranges.
            const auto arranged = stack->arrangedSubviews();
            for (const auto& view : arranged) {
                stack->removeArrangedSubview(view.get());
                view->removeFromSuperview();
            }
            stack->setOrientation(isRow_ ? ui::StackOrientation::Horizontal : ui::StackOrientation::Vertical);
            stack->setSpacing(spacing_);
        }
        target = group_.get();
        start = {left_, top_};
    }
    const double innerWidth = width - left_ - right_;
    const double innerHeight = content.height;
    const auto spacers = std::count_if(items_.begin(), items_.end(),
                                       [](const auto& item) { return item->kind == Item::Kind::Spacer; });
    // Only rows share out spare width. For example, an inner width of 200, content of 98 and 2
    // spacers give 51 each, floored when applied.
    const double spare = isRow_ && spacers > 0 ? std::max(0.0, innerWidth - content.width) / spacers : 0.0;
    // Centre uses half the free room, rounded; End uses all of it; Start uses none. An item larger
    // than the room gets a negative offset.
    const auto across = [this](double room, double size) {
        switch (align_) {
            case Align::Center:
                return std::round((room - size) / 2.0);
            case Align::End:
                return room - size;
            case Align::Start:
                break;
        }
        return 0.0;
    };

    double cursor = 0.0;
    bool spaced = false;
    for (const auto& item : items_) {
        if (item->kind == Item::Kind::Spacer) {
            cursor += std::floor(spare);
            continue;
        }
        if (item->kind == Item::Kind::Gap) {
            cursor += item->width;
            continue;
        }
        Size size = item->kind == Item::Kind::View
                        ? viewSize(*item->view, item->width, item->height, item->titles, measurer)
                        : item->box.size(measurer);
        // A nested row stretches across a column, so its spacers reach the column's edge.
        if (!isRow_ && item->kind == Item::Kind::Nested && item->box.isRow_) {
            // Without this, a nested row keeps its natural width and its spacers have no spare
            // room to fill.
            size.width = std::max(size.width, innerWidth);
        }
        cursor += spaced ? spacing_ : 0.0;
        spaced = true;
        const Point at = isRow_ ? Point{start.x + cursor, start.y + across(innerHeight, size.height)}
                                : Point{start.x + across(innerWidth, size.width), start.y + cursor};
        if (item->kind == Item::Kind::View) {
            item->view->setFrame({at.x, at.y, size.width, size.height});
            attach(*target, item->view);
        } else if (dynamic_cast<ui::StackView*>(target) != nullptr && !item->box.group_) {
            // A stack arranges views only: the nested box gets a view of its own.
            Box grouped = item->box;
            grouped.group(std::make_shared<ui::View>());
            grouped.placeItems(*target, at, size.width, measurer);
        } else {
            // A nested box is placed into the same target at the cursor, with its measured or
            // stretched width.
            item->box.placeItems(*target, at, size.width, measurer);
        }
        // The cursor advances by the item's extent along the axis; spacing is added before the
        // next item.
        cursor += isRow_ ? size.width : size.height;
    }
}

}  // namespace layout
