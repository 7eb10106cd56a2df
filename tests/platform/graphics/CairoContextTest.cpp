/*
 * Tests Context by drawing into bitmaps through the render helper and reading back coverage and
 * colours at design-space points. It checks that design space is y-up and scaled to pixels. It
 * also covers winding rules, clips ended by restore, composed transforms, stroke caps, alpha and
 * an unbalanced state stack, degenerate transforms, and linear and radial gradients.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Render.h"

using namespace graphics_test;

namespace {

// The rect spans y 1 to 4 in a 10-unit-high canvas. Counted from the top row, that is pixel rows 6
// to 9, doubled at scale 2. coverageRect maps the pixels back to the design rect.
TEST(CairoContext, DesignSpaceIsYUpAtTheScale) {
    for (double scale : {1.0, 2.0}) {
        Bitmap b = render({20, 10}, scale, [](Context& ctx) {
            ctx.setFillColor({1, 0, 0, 1});
            ctx.fillRect({2, 1, 5, 3});  // near the bottom-left
        });
        ASSERT_EQ(b.width, static_cast<int>(20 * scale));
        auto box = coverageBox(b);
        ASSERT_TRUE(box);
        EXPECT_EQ(*box, (PixelBox{static_cast<int>(2 * scale), static_cast<int>(6 * scale),
                                  static_cast<int>(7 * scale), static_cast<int>(9 * scale)}));
        EXPECT_EQ(*coverageRect(b), (Rect{2, 1, 5, 3}));
        EXPECT_EQ(colorAtPoint(b, {3, 2}), (Color{1, 0, 0, 1}));
    }
}

TEST(CairoContext, WindingRulesDecideHoles) {
    // Draws a square from (x0, x0) to (x1, x1) in either direction. The outer square is always
    // drawn counter-clockwise, so only the inner square's direction varies.
    auto square = [](BezierPath& p, double x0, double x1, bool clockwise) {
        p.moveTo({x0, x0});
        if (clockwise) {
            p.lineTo({x0, x1});
            p.lineTo({x1, x1});
            p.lineTo({x1, x0});
        } else {
            p.lineTo({x1, x0});
            p.lineTo({x1, x1});
            p.lineTo({x0, x1});
        }
        p.close();
    };
    struct Case {
        WindingRule rule;
        bool innerClockwise;
        bool hole;
    };
    // Under NonZero, an inner square running the same way winds 2 and stays filled, while one
    // running the opposite way winds 0 and is a hole. Under EvenOdd, the centre is crossed twice
    // either way, so it is always a hole. The point (2, 2) lies only inside the outer square.
    for (Case c : {Case{WindingRule::NonZero, false, false}, Case{WindingRule::NonZero, true, true},
                   Case{WindingRule::EvenOdd, false, true}, Case{WindingRule::EvenOdd, true, true}}) {
        BezierPath p;
        square(p, 0, 20, false);
        square(p, 5, 15, c.innerClockwise);
        p.setWindingRule(c.rule);
        Bitmap b = render({20, 20}, 1, [&](Context& ctx) { ctx.fillPath(p); });
        EXPECT_EQ(alphaAtPoint(b, {10, 10}), c.hole ? 0 : 255);
        EXPECT_EQ(alphaAtPoint(b, {2, 2}), 255);
    }
}

// Clips intersect: the even-odd ring leaves a hole at 5..15, and the rect clip then keeps only y
// below 10. Restore drops both clips, so the blue corner is drawn.
TEST(CairoContext, ClipUsesThePathRuleAndEndsWithRestore) {
    Bitmap b = render({20, 20}, 1, [](Context& ctx) {
        ctx.saveGState();
        BezierPath ring = BezierPath::rect({0, 0, 20, 20});
        ring.appendRect({5, 5, 10, 10});
        ring.setWindingRule(WindingRule::EvenOdd);
        ctx.clipToPath(ring);
        ctx.clipToRect({0, 0, 20, 10});
        ctx.fillRect({0, 0, 20, 20});
        ctx.restoreGState();
        ctx.setFillColor({0, 0, 1, 1});
        ctx.fillRect({18, 18, 2, 2});  // outside the old clip: drawn after restore
    });
    EXPECT_EQ(alphaAtPoint(b, {2, 2}), 255);
    EXPECT_EQ(alphaAtPoint(b, {10, 7}), 0);   // the ring's hole
    EXPECT_EQ(alphaAtPoint(b, {2, 15}), 0);   // above the rectangle clip
    EXPECT_EQ(colorAtPoint(b, {19, 19}), (Color{0, 0, 1, 1}));
}

// Context operations prepend, so the rect is scaled first to x 0..8, y 0..1. The quarter turn maps
// that to x -1..0, y 0..8. The translation then moves it to x 9..10, y 10..18. Together with the
// unit square at the origin, coverage spans 0..10 by 0..18.
TEST(CairoContext, TransformsMoveWhatIsPainted) {
    Bitmap b = render({20, 20}, 2, [](Context& ctx) {
        ctx.saveGState();
        ctx.translate(10, 10);
        ctx.rotate(std::numbers::pi / 2);  // x axis now points up
        ctx.scale(2, 1);
        ctx.fillRect({0, 0, 4, 1});  // becomes x 9..10, y 10..18
        ctx.restoreGState();
        ctx.fillRect({0, 0, 1, 1});
    });
    Rect all = *coverageRect(b);
    EXPECT_EQ(all, (Rect{0, 0, 10, 18}));
    EXPECT_EQ(alphaAtPoint(b, {9.5, 17.5}), 255);
    EXPECT_EQ(alphaAtPoint(b, {10.5, 12}), 0);
}

// A width of 4 centred on y 10 covers y 8 to 12. Butt ends stop at x 5 and 15, while square caps
// extend half the width, 2, past each end to give 3..17.
TEST(CairoContext, StrokeUsesThePathLineSettings) {
    BezierPath line;
    line.moveTo({5, 10});
    line.lineTo({15, 10});
    line.setLineWidth(4);
    Bitmap butt = render({20, 20}, 1, [&](Context& ctx) { ctx.strokePath(line); });
    EXPECT_EQ(*coverageRect(butt), (Rect{5, 8, 10, 4}));
    line.setLineCap(LineCap::Square);
    Bitmap square = render({20, 20}, 1, [&](Context& ctx) { ctx.strokePath(line); });
    EXPECT_EQ(*coverageRect(square), (Rect{3, 8, 14, 4}));
}

// The second restore has nothing to pop, and drawing goes on. The first restore brings back the
// default fill, black, and full alpha for the right half.
TEST(CairoContext, AlphaAndStateStack) {
    Bitmap b = render({10, 10}, 1, [](Context& ctx) {
        ctx.saveGState();
        ctx.setAlpha(0.5);
        ctx.setFillColor({0, 1, 0, 1});
        ctx.fillRect({0, 0, 5, 10});
        ctx.restoreGState();
        ctx.restoreGState();  // unbalanced: ignored
        ctx.fillRect({5, 0, 5, 10});
    });
    Color half = colorAtPoint(b, {2, 5});
    EXPECT_NEAR(half.a, 0.5, 0.01);
    EXPECT_NEAR(half.g, 1.0, 0.01);
    EXPECT_EQ(colorAtPoint(b, {7, 5}), Color::black());
}

// A scale of 0, NaN or infinity makes the transform singular. Fills, the clip and the layer drawn
// under it leave no pixels. After restore, the 2x2 fill still lands. A path with a NaN point
// likewise paints nothing, without spoiling the fill that follows.
TEST(CairoContext, SingularOrNonFiniteTransformPaintsNothingAndLeavesTheContextUsable) {
    for (double bad : {0.0, double(NAN), double(INFINITY)}) {
        Bitmap b = render({10, 10}, 1, [bad](Context& ctx) {
            ctx.saveGState();
            ctx.scale(bad, bad);
            ctx.fillRect({0, 0, 10, 10});
            ctx.clipToRect({0, 0, 10, 10});
            ctx.beginTransparencyLayer();
            ctx.fillRect({0, 0, 10, 10});
            ctx.endTransparencyLayer();
            ctx.restoreGState();
            ctx.fillRect({0, 0, 2, 2});
        });
        EXPECT_EQ(*coverageRect(b), (Rect{0, 0, 2, 2})) << bad;
    }
    Bitmap nanPath = render({10, 10}, 1, [](Context& ctx) {
        BezierPath p;
        p.moveTo({0, 0});
        p.lineTo({NAN, 5});
        p.lineTo({5, 5});
        ctx.fillPath(p);
        ctx.fillRect({0, 0, 2, 2});
    });
    EXPECT_EQ(*coverageRect(nanPath), (Rect{0, 0, 2, 2}));
}

// The angle lays the axis across the path bounds {10, 10, 40, 10}. At 0° red sits at the left edge
// and blue at the right, 90° runs bottom to top, -90° top to bottom, 180° right to left, and 45°
// corner to corner. The centre (30, 15) is halfway along each axis, so red is near 0.5. The origin
// fill shows the path clip ended with the call.
TEST(CairoContext, GradientAngleLaysTheAxisAcrossThePathBounds) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    Gradient g{{{0, red}, {1, blue}}};
    struct Case {
        double angle;
        Point firstColourAt;
        Point lastColourAt;
    };
    for (Case c : {Case{0, {10.5, 15}, {49.5, 15}}, Case{90, {30, 10.5}, {30, 19.5}},
                   Case{-90, {30, 19.5}, {30, 10.5}}, Case{180, {49.5, 15}, {10.5, 15}},
                   Case{45, {10.5, 10.5}, {49.5, 19.5}}}) {
        Bitmap b = render({60, 30}, 1, [&](Context& ctx) {
            g.drawInPath(ctx, BezierPath::rect({10, 10, 40, 10}), c.angle);
            ctx.fillRect({0, 0, 1, 1});  // the gradient's clip does not outlive the call
        });
        EXPECT_EQ(*coverageRect(b), (Rect{0, 0, 50, 20})) << c.angle;
        Color first = colorAtPoint(b, c.firstColourAt), last = colorAtPoint(b, c.lastColourAt);
        EXPECT_GT(first.r, 0.9) << c.angle;
        EXPECT_GT(last.b, 0.9) << c.angle;
        Color middle = colorAtPoint(b, {30, 15});
        EXPECT_NEAR(middle.r, 0.5, 0.06) << c.angle;
    }
    // For -90° the axis runs from the top centre, y 29 + 176.98 = 205.98, down to the bottom edge
    // at y 29.
    auto [start, end] = Gradient::axisForAngle({0, 29, 100, 176.98}, -90);
    EXPECT_EQ(start, (Point{50, 205.98}));
    EXPECT_EQ(end, (Point{50, 29}));
}

// The gradient is solid black, so coverage shows its extent. The axis alone covers x 10..20. The
// first flag extends it back to x 0 and the second forward to x 30.
TEST(CairoContext, LinearGradientExtendsOnlyWhereAsked) {
    Gradient g{{{0, Color::black()}, {1, Color::black()}}};
    auto covered = [&](GradientDrawing options) {
        return coverageRect(render({30, 10}, 1, [&](Context& ctx) {
            ctx.drawLinearGradient(g, {10, 0}, {20, 0}, options);
        }));
    };
    EXPECT_EQ(*covered(GradientDrawing::none()), (Rect{10, 0, 10, 10}));
    EXPECT_EQ(*covered(GradientDrawing::extendedBothEnds()), (Rect{0, 0, 30, 10}));
    EXPECT_EQ(*covered({true, false}), (Rect{0, 0, 20, 10}));
    EXPECT_EQ(*covered({false, true}), (Rect{10, 0, 20, 10}));
}

// The gradient runs from red at the centre to blue at radius 10. A point at distance 15 stays
// empty unless the end is extended, when it takes the end colour.
TEST(CairoContext, RadialGradientRunsFromStartCircleToEndCircle) {
    Gradient g{{{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}};
    Bitmap none = render({40, 40}, 1, [&](Context& ctx) {
        ctx.drawRadialGradient(g, {20, 20}, 0, {20, 20}, 10, GradientDrawing::none());
    });
    EXPECT_GT(colorAtPoint(none, {20, 20}).r, 0.9);
    EXPECT_GT(colorAtPoint(none, {20, 29.5}).b, 0.9);
    EXPECT_EQ(colorAtPoint(none, {20, 35}).a, 0);
    Bitmap extended = render({40, 40}, 1, [&](Context& ctx) {
        ctx.drawRadialGradient(g, {20, 20}, 0, {20, 20}, 10, GradientDrawing::extendedBothEnds());
    });
    EXPECT_GT(colorAtPoint(extended, {20, 35}).b, 0.9);
}

}  // namespace
