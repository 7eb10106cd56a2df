#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interface/layout/Measurer.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"

namespace layout {

// Where items sit across a box's direction: a row's items at its top, middle
// or bottom, a column's at its left, centre or right.
enum class Align { Start, Center, End };

// A row or a column of views and nested boxes, laid out from the views'
// natural sizes (their texts measured) with spacing between them; a box is as
// big as its content. Spacers in a row share the room the row is given
// beyond its content, so items after a spacer sit at the row's right edge.
//
//     layout::Box::column()
//         .add(layout::Box::row().add(caption).add(popUp).spacer().add(help))
//         .add(checkbox)
//         .layOut(pane, measurer);
class Box {
public:
    static constexpr double kRowSpacing = 8.0;
    static constexpr double kColumnSpacing = 8.0;
    static constexpr double kMargin = 20.0;

    static Box row(double spacing = kRowSpacing);
    static Box column(double spacing = kColumnSpacing);

    // The view at its natural size; a width or height above 0 is kept instead.
    Box& add(platform::Ref<platform::ui::View> view, double width = 0.0, double height = 0.0);
    // The view as wide as the widest of these texts would make it (a control
    // whose title changes at run time).
    Box& addFitting(platform::Ref<platform::ui::View> view, std::vector<std::string> titles);
    Box& add(Box box);
    Box& spacer();
    // Extra room before the next item.
    Box& gap(double size);
    Box& align(Align align);
    // Room around the content.
    Box& padding(double top, double left, double bottom, double right);
    Box& padding(double all) { return padding(all, all, all, all); }
    // The least width of the box; spacers take what the content leaves.
    Box& minWidth(double width);
    // The box's items become subviews of this group view, placed inside it;
    // the group is sized to the box. A stack view takes the box's direction
    // and spacing, and its items are arranged in order.
    Box& group(platform::Ref<platform::ui::View> view);

    platform::graphics::Size size(const Measurer& measurer) const;
    // Makes each item a subview of the container (or of its group) at its
    // place, the box's top-left corner at the origin.
    void place(platform::ui::View& container, platform::graphics::Point origin,
               const Measurer& measurer) const;
    // Places the box at the top-left corner of the view and sizes the view to it.
    platform::graphics::Size layOut(platform::ui::View& view, const Measurer& measurer) const;

private:
    struct Item;
    bool isRow_ = false;
    double spacing_ = 0.0;
    Align align_ = Align::Start;
    double top_ = 0.0, left_ = 0.0, bottom_ = 0.0, right_ = 0.0;
    double minWidth_ = 0.0;
    platform::Ref<platform::ui::View> group_;
    std::vector<std::shared_ptr<Item>> items_;

    platform::graphics::Size contentSize(const Measurer& measurer) const;
    void placeItems(platform::ui::View& container, platform::graphics::Point origin, double width,
                    const Measurer& measurer) const;
};

}  // namespace layout
