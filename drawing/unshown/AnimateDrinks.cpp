#include <cmath>
#include <vector>

#include "drawing/PathShapes.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"

// White figures of drinks: a cup of coffee seen slightly from above and a
// teapot drawn as a thick outline with tea inside.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::PathDirection;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::WindingRule;

namespace {

using drawing::kCcw;
using drawing::kCw;


// The cup's rim is an ellipse about this centre.
constexpr Point kRimCentre{57.015, 67.625};
constexpr double kRimOuterX = 49.635, kRimOuterY = 28.885;
constexpr double kRimInnerX = 43.15, kRimInnerY = 22.3;
// Corners of the polygons that trace the rim's ellipses.
constexpr int kRimCorners = 392;

std::vector<Point> ellipseCorners(Point c, double rx, double ry) {
    std::vector<Point> corners;
    for (int i = 0; i < kRimCorners; ++i) {
        double a = 2 * drawing::kPi * i / kRimCorners;
        corners.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return corners;
}

// Body and handle counter-clockwise, with the opening and the handle's hole
// running the other way.
BezierPath cup() {
    const double k = 0.5523;  // quarter-ellipse control fraction
    const Point c = kRimCentre;
    BezierPath path;
    path.moveTo({c.x - kRimOuterX, c.y});
    path.curveTo({27, 8}, {9, 40}, {14, 14});
    path.curveTo({87, 8}, {40, 1}, {74, 1});
    path.curveTo({96, 22}, {91, 11}, {94, 16});
    path.curveTo({126, 50}, {112, 20}, {127, 34});
    path.curveTo({103, 58}, {125, 62}, {112, 62});
    path.curveTo({c.x + kRimOuterX, c.y}, {105, 61}, {c.x + kRimOuterX, 64});
    path.curveTo({c.x, c.y + kRimOuterY}, {c.x + kRimOuterX, c.y + k * kRimOuterY},
                 {c.x + k * kRimOuterX, c.y + kRimOuterY});
    path.curveTo({c.x - kRimOuterX, c.y}, {c.x - k * kRimOuterX, c.y + kRimOuterY},
                 {c.x - kRimOuterX, c.y + k * kRimOuterY});
    path.close();
    path.appendOval({c.x - kRimInnerX, c.y - kRimInnerY, 2 * kRimInnerX, 2 * kRimInnerY}, kCw);
    path.appendOval({106.5, 34, 13, 16}, kCw);
    return path;
}

BezierPath rim() {
    BezierPath path;
    drawing::appendPolygon(path, ellipseCorners(kRimCentre, kRimOuterX, kRimOuterY));
    drawing::appendPolygon(path, ellipseCorners(kRimCentre, kRimInnerX, kRimInnerY));
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

constexpr Point kKnobCentre{66, 87.5};

// The pot's outline clockwise from the middle of its base: the body and the
// spout at the left, the lid with its ring-shaped knob, the handle at the
// right; then the holes of the spout, the knob, the body and the handle,
// counter-clockwise.
BezierPath teapot() {
    const double knobAngle = std::atan2(84.75 - kKnobCentre.y, 61.24 - kKnobCentre.x);
    BezierPath path;
    path.moveTo({66, 6});
    path.curveTo({26, 24}, {44, 6}, {31, 13});
    path.curveTo({2, 68}, {14, 30}, {6, 50});
    path.curveTo({9, 70}, {2, 71}, {6, 72});
    path.curveTo({23, 50}, {12, 60}, {16, 52});
    path.curveTo({36, 70}, {26, 58}, {30, 66});
    path.curveTo({61.24, 84}, {42, 78}, {52, 83});
    path.lineTo({61.24, 84.75});
    drawing::appendArc(path, kKnobCentre, 5.5, knobAngle, drawing::kPi - knobAngle, kCw, false);
    path.lineTo({70.76, 84});
    path.curveTo({96, 70}, {80, 83}, {90, 78});
    path.curveTo({108, 52}, {103, 66}, {107, 60});
    path.curveTo({129.04, 44}, {120, 66}, {129.04, 56});
    path.curveTo({107, 24}, {129.04, 32}, {118, 24});
    path.curveTo({66, 6}, {100, 8}, {84, 6});
    path.close();

    BezierPath spout;
    spout.moveTo({21, 41});
    spout.curveTo({7, 63.5}, {15, 46}, {9, 56});
    spout.lineTo({9.5, 64});
    spout.curveTo({21.5, 46.5}, {12, 57}, {16.5, 49.5});
    spout.close();
    path.appendPath(drawing::reversed(spout));
    path.appendOval({kKnobCentre.x - 2.5, kKnobCentre.y - 2.5, 5, 5}, kCcw);
    path.appendOval({29, 13, 74, 52}, kCcw);
    path.appendOval({110, 32.5, 12.5, 17}, kCcw);
    return path;
}

// The tea: the part of an ellipse below a level surface, 63.6 x 32.6 from (33.8, 16.88).
BezierPath tea() {
    const Point c{65.6, 40};
    const double rx = 31.8, ry = 23.12;
    const double surface = 49.48;
    const double a = std::asin((surface - c.y) / ry);
    // A circle's arc stretched to the ellipse.
    BezierPath arc;
    drawing::appendArc(arc, {0, 0}, 1, drawing::kPi - a, 2 * drawing::kPi + a, kCcw, true);
    arc.close();
    return arc.transformed({rx, 0, 0, ry, c.x, c.y});
}

}  // namespace

void StatusIconKit::drawAnimateCoffeeWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {133, 100}, frame, resizing, [&](double) {
        ctx.setFillColor(Color::white());
        ctx.fillPath(cup());
        ctx.fillPath(BezierPath::oval({21.59, 49.33, 70.85, 32}));
        ctx.fillPath(rim());
    });
}

void StatusIconKit::drawAnimateTea(Context& ctx) {
    ctx.setFillColor(Color::white());
    ctx.fillPath(teapot());
    ctx.fillPath(tea());
}
