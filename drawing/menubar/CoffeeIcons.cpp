#include <cmath>
#include <numbers>

#include "drawing/Resizing.h"
#include "drawing/StatusIconKit.h"
#include "drawing/menubar/TracedOutline.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::PathDirection;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::Size;
using platform::graphics::WindingRule;

// Two coffee cups seen slightly from above: one drawn in outline, one solid
// with a thin band round its opening. Running, each holds coffee.

namespace {

// Control arm of a quarter ellipse per unit of radius.
constexpr double kCupQuarter = 0.5522847498;

// --- The cup in outline ------------------------------------------------------

constexpr Size kOutlineCupCanvas{23, 15};
// The rim: an elliptical ring.
constexpr Rect kRimOuter{0, 4.73, 19.13, 10.17};
constexpr Rect kRimInner{1.05, 5.76, 17.08, 8.12};

// The cup's wall below the rim: a band about 1 wide round the sides and the
// bottom. Its upper edges run under the rim, which is painted over them.
BezierPath outlineCupBody() {
    const Point rimCentre = kRimOuter.center();
    const double rimRx = kRimOuter.width / 2;
    const double rimRy = kRimOuter.height / 2;

    // Outline, clockwise: across under the rim from the left end to the
    // right end, then down round the bottom (y 0) and back up.
    const Point left{0.03, 9.61};
    const Point right{19.04, 9.61};
    const Point bottom{9.535, 0};
    const double underRimRy = rimRy - 0.2;
    const double underRimRx = (right.x - left.x) / 2 /
                              std::sqrt(1 - std::pow((rimCentre.y - right.y) / underRimRy, 2));
    const double tipAngle = std::asin((rimCentre.y - right.y) / underRimRy);
    BezierPath body;
    body.moveTo(left);
    drawing::appendEllipticalArc(body, {bottom.x, rimCentre.y}, underRimRx, underRimRy,
                                 -std::numbers::pi + tipAngle, -tipAngle);
    const double wallRx = right.x - bottom.x;
    const double wallRy = right.y - bottom.y;
    body.curveTo(bottom, {right.x, right.y - wallRy * kCupQuarter}, {bottom.x + wallRx * kCupQuarter, bottom.y});
    body.curveTo(left, {bottom.x - wallRx * kCupQuarter, bottom.y}, {left.x, left.y - wallRy * kCupQuarter});
    body.close();

    // The inside, counter-clockwise: down round the bottom 1.01 above the
    // outline's, then back along the rim's lower edge.
    const Point innerLeft{1.42, 7.12};
    const Point innerRight{17.65, 7.07};
    const Point innerBottom{9.535, 1.01};
    // A little rounder at the bottom than the outline, so the band keeps its
    // width round the lower corners.
    const double innerArmX = 0.45;
    const double innerArmY = 0.55;
    body.moveTo(innerLeft);
    body.curveTo(innerBottom, {innerLeft.x, innerLeft.y - (innerLeft.y - innerBottom.y) * innerArmY},
                 {innerBottom.x - (innerBottom.x - innerLeft.x) * innerArmX, innerBottom.y});
    body.curveTo(innerRight, {innerBottom.x + (innerRight.x - innerBottom.x) * innerArmX, innerBottom.y},
                 {innerRight.x, innerRight.y - (innerRight.y - innerBottom.y) * innerArmY});
    const Point edgeCentre{rimCentre.x, rimCentre.y - 0.03};
    drawing::appendEllipticalArc(body, edgeCentre, rimRx, rimRy, -std::acos((innerRight.x - edgeCentre.x) / rimRx),
                                 -std::acos((innerLeft.x - edgeCentre.x) / rimRx));
    body.close();
    return body;
}

// A loop at the right, from the top of the rim down to the cup's lower
// side; its left edge and the left of its eye lie over the cup's wall.
BezierPath outlineCupHandle() {
    BezierPath handle = drawing::TracedOutline({18.3, 11.7})
                            .corner()
                            .curve({19.7, 12.15}, {1, 0})
                            .curve({22.59, 8.3}, {0, -1})
                            .curve({20, 2.58}, {-1, 0})
                            .curve({15.23, 2.62})
                            .corner()
                            .line({16.3, 3.3})
                            .line({17.15, 4.4})
                            .line({17.55, 5.8})
                            .line({17.9, 8.5})
                            .line({18.45, 9.4})
                            .line({18.55, 10.4})
                            .path();
    drawing::TracedOutline({20, 11.12})
        .direction({-1, 0})
        .curve({17.76, 5.8}, {0, -1})
        .curve({19.4, 4.44}, {1, 0})
        .curve({21.55, 7.8}, {0, 1})
        .curveToStart()
        .appendTo(handle);
    // A sliver filling the notch where the loop's lower end meets the wall.
    drawing::TracedOutline({14.38, 2.43})
        .corner()
        .curve({14.85, 2.8})
        .curve({15.2, 2.89})
        .corner()
        .curve({14.8, 2.6})
        .curveToStart()
        .appendTo(handle);
    return handle;
}

BezierPath outlineCupRim() {
    BezierPath rim = BezierPath::oval(kRimOuter);
    rim.appendOval(kRimInner, PathDirection::Clockwise);
    return rim;
}

void drawOutlineCup(StatusIconKit::Context& ctx, bool withCoffee) {
    const Color black = Color::black();
    ctx.setFillColor(black);
    if (withCoffee) ctx.fillPath(BezierPath::oval(Rect(2.21, 6.87, 14.71, 6.09)));
    ctx.fillPath(outlineCupBody());
    ctx.fillPath(outlineCupHandle());
    ctx.fillPath(outlineCupRim());
}

}  // namespace

void StatusIconKit::drawCoffee001_OnWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, kOutlineCupCanvas, frame, resizing, [&ctx](double) { drawOutlineCup(ctx, true); });
}

void StatusIconKit::drawCoffee001_OffWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, kOutlineCupCanvas, frame, resizing,
                               [&ctx](double) { drawOutlineCup(ctx, false); });
}

namespace {

// --- The solid cup -----------------------------------------------------------

constexpr Size kSolidCupCanvas{19, 15};
// The band round the opening lies along the inside of this ellipse.
constexpr Rect kBandOuter{0.37, 5.74, 15.27, 8.78};
constexpr double kBandWidth = 1;
constexpr int kBandSegments = 392;

// Cup and ring handle in one silhouette, counter-clockwise, with the opening
// and the handle's eye wound against it.
BezierPath solidCupBody() {
    const Point archCentre{8.025, 10.09};
    const double archRx = 7.985;
    const double archRy = 4.85;
    BezierPath body = drawing::TracedOutline({0.04, 10.09})
                          .curve({8.03, 0.04}, {0.04, 4.5}, {3.2, 0.04})
                          .curve({13.97, 3.46}, {11.1, 0.04}, {13.1, 1.9})
                          .corner()
                          .curve({16.1, 2.5}, {1, 0})
                          .curve({18.94, 5.86}, {0, 1})
                          .curve({16.1, 8.7}, {-0.8, 0.6})
                          .curve({16.01, 10.09})
                          .curve({8.03, 14.94}, {archCentre.x + archRx, archCentre.y + archRy * kCupQuarter},
                                 {archCentre.x + archRx * kCupQuarter, archCentre.y + archRy})
                          .curve({0.04, 10.09}, {archCentre.x - archRx * kCupQuarter, archCentre.y + archRy},
                                 {archCentre.x - archRx, archCentre.y + archRy * kCupQuarter})
                          .path();
    body.appendOval(Rect(0.9, 6.77, 14.17, 7.28), PathDirection::Clockwise);
    body.appendOval(Rect(14.86, 4.04, 2.54, 3.13), PathDirection::Clockwise);
    return body;
}

// A closed polygon of `kBandSegments` edges along the ellipse of kBandOuter
// moved `inset` inward along its normals, starting at the top where x is
// `startX` and running clockwise.
void appendBandEdge(BezierPath& path, double inset, double startX) {
    const Point centre = kBandOuter.center();
    const double a = kBandOuter.width / 2;
    const double b = kBandOuter.height / 2;
    const auto at = [&](double t) {
        const double nx = b * std::cos(t);
        const double ny = a * std::sin(t);
        const double length = std::hypot(nx, ny);
        return Point{centre.x + a * std::cos(t) - inset * nx / length,
                     centre.y + b * std::sin(t) - inset * ny / length};
    };
    // Over the top half x falls as t grows: bisect for the start.
    double low = 0;
    double high = std::numbers::pi;
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2;
        (at(mid).x > startX ? low : high) = mid;
    }
    const double start = (low + high) / 2;
    path.moveTo(at(start));
    for (int i = 1; i < kBandSegments; ++i) path.lineTo(at(start - 2 * std::numbers::pi * i / kBandSegments));
    path.close();
}

BezierPath solidCupBand() {
    BezierPath band;
    appendBandEdge(band, 0, 8.21);
    appendBandEdge(band, kBandWidth, 7.83);
    band.setWindingRule(WindingRule::EvenOdd);
    return band;
}

void drawSolidCup(StatusIconKit::Context& ctx, bool withCoffee) {
    const Color nearBlack{0.004, 0, 0.008, 1};
    const Color black = Color::black();
    ctx.setFillColor(nearBlack);
    ctx.fillPath(solidCupBody());
    ctx.setFillColor(black);
    if (withCoffee) ctx.fillPath(BezierPath::oval(Rect(2.59, 7.33, 10.85, 5)));
    ctx.fillPath(solidCupBand());
}

}  // namespace

void StatusIconKit::drawCoffee002_OnWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, kSolidCupCanvas, frame, resizing, [&ctx](double) { drawSolidCup(ctx, true); });
}

void StatusIconKit::drawCoffee002_OffWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, kSolidCupCanvas, frame, resizing, [&ctx](double) { drawSolidCup(ctx, false); });
}
