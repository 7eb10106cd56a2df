#include "drawing/PathShapes.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"

// Two question marks of one design: black on its own, and cut out of a blue disc.

using platform::graphics::AffineTransform;
using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::PathDirection;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace {

constexpr Color kQuestionBlue{0.263, 0.353, 0.831, 1};

// The mark as it stands on the 366-unit canvas.
constexpr Rect kHookBox{50.8, 109.63, 263.84, 255.81};
constexpr Rect kDotBox{133.05, 0, 91.37, 91.37};
constexpr double kDotCornerRadius = 18;

// The hook, clockwise, filling the box: a bowl open at the lower left over a
// stem as wide as the dot, standing on the dot's centre line.
BezierPath hook(Rect box) {
    auto at = [&](double u, double v) { return Point{box.x + u * box.width, box.y + v * box.height}; };
    BezierPath path;
    path.moveTo(at(0.312, 0));
    path.lineTo(at(0.312, 0.2));
    path.curveTo(at(0.52, 0.42), at(0.312, 0.32), at(0.4, 0.37));
    path.curveTo(at(0.66, 0.58), at(0.62, 0.46), at(0.66, 0.52));
    path.curveTo(at(0.5, 0.66), at(0.66, 0.63), at(0.59, 0.66));
    path.curveTo(at(0.34, 0.58), at(0.41, 0.66), at(0.34, 0.63));
    path.lineTo(at(0, 0.58));
    path.curveTo(at(0.5, 1), at(0, 0.84), at(0.22, 1));
    path.curveTo(at(1, 0.62), at(0.8, 1), at(1, 0.84));
    path.curveTo(at(0.8, 0.34), at(1, 0.47), at(0.9, 0.4));
    path.curveTo(at(0.658, 0.2), at(0.7, 0.28), at(0.658, 0.25));
    path.lineTo(at(0.658, 0));
    path.close();
    return path;
}

// Hook and dot, both clockwise.
BezierPath questionMark() {
    BezierPath mark = hook(kHookBox);
    mark.appendPath(drawing::reversed(BezierPath::roundedRect(kDotBox, kDotCornerRadius, kDotCornerRadius)));
    return mark;
}

}  // namespace

void StatusIconKit::drawQuestionmarkCanvasWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {92, 92}, frame, resizing, [&](double) {
        // The mark shrunk to 60 units high and centred on the disc; wound
        // against the disc, it stays empty.
        const double k = 60.0 / 366;
        BezierPath shape = BezierPath::oval({0.5, 0.5, 91, 91}, PathDirection::CounterClockwise);
        shape.appendPath(questionMark().transformed(AffineTransform::translation(-183, -183)
                                                        .concatenated(AffineTransform::scaling(k, k))
                                                        .concatenated(AffineTransform::translation(46, 46))));
        ctx.setFillColor(kQuestionBlue);
        ctx.fillPath(shape);
    });
}

void StatusIconKit::drawQuestionMark02WithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {366, 366}, frame, resizing, [&](double) {
        ctx.setFillColor(Color::black());
        ctx.fillPath(BezierPath::roundedRect(kDotBox, kDotCornerRadius, kDotCornerRadius));
        ctx.fillPath(hook(kHookBox));
    });
}
