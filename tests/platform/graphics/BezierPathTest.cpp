/*
 * Tests how BezierPath builds ovals and rectangles, using signedArea on their end points to check
 * which way they run. It also checks bounds that hug the curve against control-point bounds,
 * corner radius clamping, the implicit MoveTo, and the line settings a transformed copy keeps.
 */
#include <gtest/gtest.h>

#include "platform/graphics/BezierPath.h"

using namespace platform::graphics;

namespace {

// Signed area by the shoelace formula over the end points (positive:
// counter-clockwise with y up). Good enough for paths of lines and for ovals.
double signedArea(const BezierPath& path) {
    // Only end points enter the sum, so an oval is measured as the polygon through its four
    // extreme points; its sign still gives the direction.
    double area = 0;
    Point start, prev;
    for (const PathElement& e : path.elements()) {
        if (e.kind == PathElement::Kind::MoveTo) {
            start = prev = e.point;
            continue;
        }
        // A Close is summed as a segment back to the contour's first point, closing the polygon.
        Point p = e.kind == PathElement::Kind::Close ? start : e.point;
        area += prev.x * p.y - p.x * prev.y;
        prev = p;
    }
    return area / 2;
}

// For rect {3, 0, 14, 10}, the centre x is 3 + 7 = 10 and the top is y 10, so the start is (10,
// 10). The side points are at half height: (3, 5) on the left and (17, 5) on the right.
TEST(BezierPath, OvalIsFourCurvesFromTheTopInTheChosenDirection) {
    Rect r{3, 0, 14, 10};
    BezierPath ccw = BezierPath::oval(r);
    BezierPath cw = BezierPath::oval(r, PathDirection::Clockwise);
    for (const BezierPath* p : {&ccw, &cw}) {
        ASSERT_EQ(p->elements().size(), 6u);
        EXPECT_EQ(p->elements()[0].point, (Point{10, 10}));
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(p->elements()[i].kind, PathElement::Kind::CurveTo);
        EXPECT_EQ(p->elements()[5].kind, PathElement::Kind::Close);
    }
    EXPECT_EQ(ccw.elements()[1].point, (Point{3, 5}));   // then the left point
    EXPECT_EQ(cw.elements()[1].point, (Point{17, 5}));   // then the right point
    EXPECT_GT(signedArea(ccw), 0);
    EXPECT_LT(signedArea(cw), 0);
    EXPECT_EQ(ccw.bounds(), r);
}

TEST(BezierPath, BoundsFollowTheCurveNotItsControlPoints) {
    BezierPath p;
    p.moveTo({0, 0});
    p.curveTo({10, 0}, {0, 10}, {10, 10});
    Rect b = p.bounds();
    // Take (10, 0) as the end and the two points at height 10 as controls. Then y(t) = 30t(1 - t),
    // which peaks at t = 1/2 with 7.5. The control-point bounds still span the full 10.
    EXPECT_NEAR(b.height, 7.5, 1e-9);  // the curve's top is at 3/4 of the control height
    EXPECT_EQ(p.controlPointBounds(), (Rect{0, 0, 10, 10}));
    EXPECT_EQ(BezierPath().bounds(), Rect{});
}

TEST(BezierPath, RectanglesRunCounterClockwiseAndRadiiAreClamped) {
    EXPECT_GT(signedArea(BezierPath::rect({0, 0, 4, 2})), 0);
    BezierPath rounded = BezierPath::roundedRect({0, 0, 10, 4}, 8, 8);
    EXPECT_EQ(rounded.bounds(), (Rect{0, 0, 10, 4}));
    // An rx of 8 is wider than half the width, so it is clamped to 5. The first point is then (5,
    // 0), the middle of the bottom edge.
    EXPECT_EQ(rounded.elements().front().point, (Point{5, 0}));  // rx clamped to 5
    EXPECT_EQ(BezierPath::roundedRect({0, 0, 10, 4}, 0, 0).elements().size(), 5u);  // a plain rectangle
}

TEST(BezierPath, LineWithoutCurrentPointStartsAContourAndSettingsTravel) {
    BezierPath p;
    // With no current point, lineTo records a MoveTo instead of a line.
    p.lineTo({1, 2});
    ASSERT_EQ(p.elements().size(), 1u);
    EXPECT_EQ(p.elements()[0].kind, PathElement::Kind::MoveTo);

    p.setWindingRule(WindingRule::EvenOdd);
    p.setLineWidth(3);
    p.lineTo({5, 2});
    // Translating by 10 moves (5, 2) to (15, 2). The copy keeps the winding rule and line width
    // set before.
    BezierPath moved = p.transformed(AffineTransform::translation(10, 0));
    EXPECT_EQ(moved.elements()[1].point, (Point{15, 2}));
    EXPECT_EQ(moved.windingRule(), WindingRule::EvenOdd);
    EXPECT_EQ(moved.lineWidth(), 3);

    BezierPath defaults;
    EXPECT_EQ(defaults.windingRule(), WindingRule::NonZero);
    EXPECT_EQ(defaults.lineWidth(), 1);
    EXPECT_EQ(defaults.lineCap(), LineCap::Butt);
    EXPECT_EQ(defaults.lineJoin(), LineJoin::Miter);
    EXPECT_EQ(defaults.miterLimit(), 10);
}

}  // namespace
