#include <cmath>

#include "drawing/PathShapes.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"

// Three arrows of one make-up: a shaft with a rounded tail and a two-stroke
// head meeting at a rounded tip. The thin ones are a right-pointing arrow
// laid far from the origin and turned into their 12 x 12 canvas by the
// translation and quarter turn they are drawn with.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::PathDirection;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace {

constexpr Color kArrowDark{0.118, 0.125, 0.114, 1};

// A right-pointing arrow on the line y = midY: the shaft runs from the centre
// of its rounded tail at tailX to the tip at tipX, the head's strokes reach
// `reach` back and to each side of the tip, all `thickness` thick. Six lines
// and seven curves; its ink covers tailX - t/2 to tipX + t/2 and midY - reach - t/2
// to midY + reach + t/2.
BezierPath rightArrow(double tailX, double tipX, double midY, double reach, double thickness) {
    const double h = thickness / 2;
    const double s = std::sqrt(0.5);
    const Point tip{tipX, midY};
    const Point upperEnd{tipX - reach, midY + reach};
    const Point lowerEnd{tipX - reach, midY - reach};
    // Where the inner edges of the head meet the shaft's edges.
    const double joinX = tipX - h * (1 + std::sqrt(2.0));

    BezierPath path;
    path.moveTo({tailX, midY + h});
    path.lineTo({joinX, midY + h});
    path.lineTo({upperEnd.x - h * s, upperEnd.y - h * s});
    drawing::appendArc(path, upperEnd, h, drawing::degrees(-135), drawing::degrees(45), PathDirection::Clockwise,
                       false);
    drawing::appendArc(path, tip, h, drawing::degrees(45), drawing::degrees(-45), PathDirection::Clockwise, false);
    drawing::appendArc(path, lowerEnd, h, drawing::degrees(-45), drawing::degrees(135), PathDirection::Clockwise,
                       false);
    path.lineTo({joinX, midY - h});
    path.lineTo({tailX, midY - h});
    drawing::appendArc(path, {tailX, midY}, h, drawing::degrees(-90), drawing::degrees(90), PathDirection::Clockwise,
                       false);
    path.close();
    return path;
}

void fillArrow(Context& ctx, const BezierPath& arrow) {
    ctx.setFillColor(kArrowDark);
    ctx.fillPath(arrow);
}

}  // namespace

void StatusIconKit::drawRightArrowWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {300, 300}, frame, resizing, [&](double) {
        ctx.saveGState();
        ctx.translate(149.5, 150);
        fillArrow(ctx, rightArrow(-139.5, 139.5, 0, 95, 21));
        ctx.restoreGState();
    });
}

void StatusIconKit::drawDownArrowWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {12, 12}, frame, resizing, [&](double) {
        ctx.saveGState();
        ctx.translate(107.5, 150);
        ctx.rotate(-drawing::kPi / 2);
        fillArrow(ctx, rightArrow(138.4, 149.6, -101.5, 3.6, 0.8));
        ctx.restoreGState();
    });
}

void StatusIconKit::drawUpArrowWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {12, 12}, frame, resizing, [&](double) {
        ctx.saveGState();
        ctx.translate(107.5, 150);
        ctx.rotate(drawing::kPi / 2);
        fillArrow(ctx, rightArrow(-149.6, -138.4, 101.5, 3.6, 0.8));
        ctx.restoreGState();
    });
}
