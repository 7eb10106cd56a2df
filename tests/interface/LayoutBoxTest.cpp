// Rows and columns from measured texts: the fixed metric makes every text
// 6.5 points a character wide, so places are exact.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "interface/layout/Box.h"
#include "interface/layout/NaturalSize.h"
#include "platform/sim/FixedTextMeasurer.h"
#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextField.h"

namespace {

namespace ui = platform::ui;
using layout::Box;
using platform::graphics::Rect;

// A shared fixed measurer makes every character 6.5 points wide, so each expected frame can be
// worked out exactly.
const platform::sim::FixedTextMeasurer kMeasurer;

TEST(LayoutBox, ARowPlacesItsItemsSideBySideAndSpacersPushTheRestToTheEdge) {
    auto box = ui::Button::checkbox("Twelve chars");
    auto help = ui::Button::push("?");
    auto label = ui::TextField::label("Four");
    ui::View pane;
    // The column has 10 points of padding around a row of box, spacer and help button, followed by
    // a label. It is widened to 400 points because its content is narrower than that.
    const auto size = Box::column()
                          .padding(10)
                          .add(Box::row().add(box).spacer().add(help))
                          .add(label)
                          .minWidth(400)
                          .layOut(pane, kMeasurer);

    const auto boxSize = layout::naturalSize(*box, kMeasurer);
    const auto helpSize = layout::naturalSize(*help, kMeasurer);
    EXPECT_EQ(size.width, 400);
    EXPECT_EQ(pane.frame().size(), size);
    // The row is as high as its highest item; the smaller one is centred.
    EXPECT_EQ(help->frame(), (Rect{400 - 10 - helpSize.width, 10, helpSize.width, helpSize.height}));
    EXPECT_EQ(box->frame().x, 10);
    // Here the help button is taller than the checkbox, so the box is moved down by half the
    // difference, rounded. For example, heights of 32 and 18 give a y of 10 + 7.
    EXPECT_EQ(box->frame().y, 10 + std::round((helpSize.height - boxSize.height) / 2));
    EXPECT_EQ(label->frame().y, 10 + helpSize.height + Box::kColumnSpacing);
    EXPECT_EQ(size.height, label->frame().y + label->frame().height + 10);
    // layOut adds each placed view to the pane directly, even when that view sits inside a nested
    // row.
    for (const ui::View* view : std::initializer_list<const ui::View*>{box.get(), help.get(), label.get()}) {
        EXPECT_EQ(view->superview(), &pane);
    }
}

TEST(LayoutBox, NaturalSizesHoldTheWholeText) {
    struct Case {
        platform::Ref<ui::View> view;
        double textWidth;
    } cases[] = {
        {ui::Button::checkbox("Allow sleep"), 11 * 6.5},
        {ui::Button::push("Get Started"), 11 * 6.5},
        {ui::TextField::label("Two\nlines here"), 10 * 6.5},
    };
    for (const auto& [view, textWidth] : cases) {
        EXPECT_GT(layout::naturalSize(*view, kMeasurer).width, textWidth);
    }
    // A label given a width wraps its words into more lines.
    auto label = ui::TextField::label("one two three four five six seven eight");
    const double oneLine = layout::naturalSize(*label, kMeasurer).height;
    // With 100 points of width the text wraps to at least three lines. The 2 subtracted from
    // oneLine is height counted once, not once per line.
    EXPECT_GE(layout::naturalSizeInWidth(*label, 100, kMeasurer).height, 3 * (oneLine - 2) + 2);
}

TEST(LayoutBox, AGroupIsSizedToItsContentAndAStackArrangesTheBoxOrder) {
    auto first = ui::Button::checkbox("First");
    auto second = ui::Button::checkbox("Second");
    auto stack = std::make_shared<ui::StackView>();
    stack->addArrangedSubview(second);
    stack->addArrangedSubview(first);
    ui::View pane;
    // group(stack) gives the row's items to the stack in the box's order: first, then second, even
    // though they were added the other way round. The stack takes the row's spacing and
    // orientation and is placed at the padding, with its items starting at 0,0.
    Box::column().add(Box::row(4).add(first).add(second).group(stack)).padding(20).layOut(pane, kMeasurer);

    EXPECT_EQ(stack->superview(), &pane);
    EXPECT_EQ(stack->orientation(), ui::StackOrientation::Horizontal);
    EXPECT_EQ(stack->spacing(), 4);
    ASSERT_EQ(stack->arrangedSubviews().size(), 2U);
    EXPECT_EQ(stack->arrangedSubviews()[0], first);
    EXPECT_EQ(stack->frame().origin(), (platform::graphics::Point{20, 20}));
    EXPECT_EQ(stack->frame().width, second->frame().x + second->frame().width);
    EXPECT_EQ(first->frame().origin(), (platform::graphics::Point{0, 0}));
}

}  // namespace
