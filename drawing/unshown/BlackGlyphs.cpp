#include <cmath>

#include "drawing/PathShapes.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"

// Plain black glyphs: a dial whose upper-right quarter is broken into two
// short arcs, and a bar over a stem with a crossbar.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::PathDirection;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace {


constexpr Point kDialCentre{25.5, 25.5};
// The ring's centre line and thickness: 50.5 across its outside.
constexpr double kDialRadius = 22.25;
constexpr double kDialThickness = 6;

// A teardrop from a round hub at the dial's centre to its point.
BezierPath needle(Point point, double hubRadius) {
    const double dx = point.x - kDialCentre.x;
    const double dy = point.y - kDialCentre.y;
    const double heading = std::atan2(dy, dx);
    // The sides leave the hub where they touch it.
    const double spread = std::acos(hubRadius / std::hypot(dx, dy));
    BezierPath path;
    path.moveTo(point);
    drawing::appendArc(path, kDialCentre, hubRadius, heading + spread, heading + 2 * drawing::kPi - spread,
                       PathDirection::CounterClockwise, false);
    path.close();
    return path;
}

// The ring from the top round the left and the bottom to the right side, square-ended.
BezierPath openRing() {
    const double half = kDialThickness / 2;
    BezierPath path;
    drawing::appendArc(path, kDialCentre, kDialRadius + half, drawing::kPi / 2, 2 * drawing::kPi,
                       PathDirection::CounterClockwise, true);
    drawing::appendArc(path, kDialCentre, kDialRadius - half, 2 * drawing::kPi, drawing::kPi / 2,
                       PathDirection::Clockwise, false);
    path.close();
    return path;
}

}  // namespace

void StatusIconKit::drawDefaultDurationWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {51, 51}, frame, resizing, [&](double) {
        const auto ccw = PathDirection::CounterClockwise;
        ctx.setFillColor(Color::black());
        ctx.fillPath(needle({36.39, 36.49}, 3.5));
        ctx.fillPath(drawing::arcBand(kDialCentre, kDialRadius, kDialThickness, drawing::degrees(54),
                                      drawing::degrees(80), ccw));
        ctx.fillPath(drawing::arcBand(kDialCentre, kDialRadius, kDialThickness, drawing::degrees(12),
                                      drawing::degrees(36), ccw));
        ctx.fillPath(openRing());
    });
}

void StatusIconKit::drawNonTriggerIconWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {212, 212}, frame, resizing, [&](double) {
        ctx.setFillColor(Color::black());
        ctx.fillRect({87, 134, 38, 42});
        BezierPath glyph = drawing::roundedPolygon({{24, 172}, {188, 172}, {188, 205}, {24, 205}}, {0, 14, 0, 0});
        drawing::appendPolygon(glyph, {{87, 7},
                                       {125, 7},
                                       {125, 88},
                                       {212, 88},
                                       {212, 114},
                                       {125, 114},
                                       {125, 139},
                                       {87, 139},
                                       {87, 114},
                                       {0, 114},
                                       {0, 88},
                                       {87, 88}});
        ctx.fillPath(glyph);
    });
}
