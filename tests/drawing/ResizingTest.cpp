/*
 * Checks how a design rectangle is placed in a target frame for each IconResizing behaviour, and
 * how withResizedCanvas turns that placement into a translate-then-scale around a drawing
 * callback. The first test drives fitRectForResizing through a table of raw behaviour values,
 * including values outside the four named cases. The second checks the transform seen inside the
 * callback and the shadow scale passed to it, and that the context's state is restored afterwards.
 */
#include <gtest/gtest.h>

#include "drawing/Resizing.h"
#include "platform/graphics/RecordingContext.h"

using platform::graphics::Rect;
using platform::graphics::Size;

namespace {

TEST(FitRectForResizing, PlacesTheDesignInTheTarget) {
    struct Case {
        intptr_t behaviour;
        Rect design;
        Rect target;
        Rect expected;
    };
    const Rect d31{0, 0, 31, 15};
    const Rect d15{0, 0, 15, 15};
    const Rect d246{0, 0, 246, 246};
    // Values 0 to 3 act as fit, fill, stretch and centre, matching the named cases below. For
    // example, d31 into 62×60 fits at min(2, 4) = 2, giving 62×30 centred at y 35; it fills at 4,
    // giving 124×60 at x -21; it centres unscaled at x 10 + (62 - 31) / 2 = 25.5. Values such as
    // 7, 5 and -1 yield the target, as stretch does.
    const Case cases[] = {
        // Target equal to the design, or the zero rectangle: the design, whatever the behaviour.
        {0, d31, d31, d31}, {1, d31, d31, d31}, {3, d31, d31, d31}, {9, d31, d31, d31},
        {0, d31, {}, d31}, {1, d31, {}, d31}, {2, d31, {}, d31}, {3, d31, {}, d31}, {-1, d31, {}, d31},
        // Each behaviour into a larger target.
        {0, d31, {10, 20, 62, 60}, {10, 35, 62, 30}},
        {1, d31, {10, 20, 62, 60}, {-21, 20, 124, 60}},
        {2, d31, {10, 20, 62, 60}, {10, 20, 62, 60}},
        {3, d31, {10, 20, 62, 60}, {25.5, 42.5, 31, 15}},
        {7, d31, {10, 20, 62, 60}, {10, 20, 62, 60}},
        {-1, d31, {10, 20, 62, 60}, {10, 20, 62, 60}},
        // Ratios from the sizes as they are (absolute), centring with the target's own width.
        {0, d15, {40, 0, -30, 15}, {17.5, 0, 15, 15}},
        // Exact centring.
        {3, d15, {0, 0, 16, 16}, {0.5, 0.5, 15, 15}},
        // A square canvas in a wide frame.
        {0, d246, {0, 0, 492, 246}, {123, 0, 246, 246}},
        {1, d246, {0, 0, 492, 246}, {0, -123, 492, 492}},
        {2, d246, {0, 0, 492, 246}, {0, 0, 492, 246}},
        {3, d246, {0, 0, 492, 246}, {123, 0, 246, 246}},
        {5, d246, {0, 0, 492, 246}, {0, 0, 492, 246}},
        {0, d246, {10, 20, 123, 123}, {10, 20, 123, 123}},
        {3, d246, {10, 20, 123, 123}, {-51.5, -41.5, 246, 246}},
        {0, {0, 0, 1024, 1024}, {0, 0, 32, 32}, {0, 0, 32, 32}},
    };
    for (const Case& c : cases) {
        // The cast lets values outside the enum's named cases reach the function; the message
        // prints the target so a failing row can be identified.
        EXPECT_EQ(fitRectForResizing(static_cast<IconResizing>(c.behaviour), c.design, c.target), c.expected)
            << "behaviour " << c.behaviour << " target " << c.target.x << "," << c.target.y << ","
            << c.target.width << "," << c.target.height;
    }
}

TEST(ResizedCanvas, TranslatesScalesGivesTheShadowScaleAndRestores) {
    struct Case {
        Rect frame;
        IconResizing resizing;
        double tx, ty, sx, sy, shadowScale;
    };
    const Case cases[] = {
        {{0, 0, 246, 246}, IconResizingFit, 0, 0, 1, 1, 1},
        {{10, 20, 123, 123}, IconResizingFit, 10, 20, 0.5, 0.5, 0.5},
        {{0, 0, 492, 246}, IconResizingFill, 0, -123, 2, 2, 2},
        {{0, 0, 492, 246}, IconResizingStretch, 0, 0, 2, 1, 1},
        {{0, 0, 246, 123}, IconResizingStretch, 0, 0, 1, 0.5, 0.5},
        {{0, 0, 492, 492}, IconResizingCenter, 123, 123, 1, 1, 1},
    };
    for (const Case& c : cases) {
        platform::graphics::RecordingContext ctx;
        // Starts at -1 so the check fails if the callback never runs.
        double seen = -1;
        platform::graphics::AffineTransform inside;
        // The shadow scale is the smaller axis factor: stretching the 246 design into 492×246
        // scales by (2, 1) and passes 1.
        drawing::withResizedCanvas(ctx, {246, 246}, c.frame, c.resizing, [&](double k) {
            seen = k;
            inside = ctx.currentTransform();
        });
        EXPECT_EQ(seen, c.shadowScale);
        EXPECT_EQ(inside, platform::graphics::AffineTransform::identity().translated(c.tx, c.ty).scaled(c.sx, c.sy));
        // After the call returns, saves are balanced and the transform is back to identity.
        EXPECT_EQ(ctx.saveDepth(), 0);
        EXPECT_EQ(ctx.currentTransform(), platform::graphics::AffineTransform::identity());
    }
}

}  // namespace
