/*
 * Builds the lettering icons from TracedOutline paths on a 15-by-15 design canvas, drawing inside
 * withResizedCanvas's callback. Each Z is one closed outline: its bars and diagonal are straight
 * edges, and its ends and bends are smooth curves. The idle icon fills the small Z, then fills and
 * strokes the other two as one path. The running icon builds one exclamation mark, bar and dot as
 * two contours, and repeats it three times.
 */
#include "drawing/Resizing.h"
#include "drawing/StatusIconKit.h"
#include "drawing/menubar/TracedOutline.h"

using platform::graphics::AffineTransform;
using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::LineJoin;
using platform::graphics::Rect;
using platform::graphics::Size;

// Lettering: "Z z z" of falling size while idle, three exclamation marks
// while a session runs. Each letter is one outline of two bars and a
// diagonal with rounded ends and corners.

namespace {

constexpr Size kWordsCanvas{15, 15};

// Curve points without a direction take their tangent from the neighbouring line. For example, at
// (1.08, 7.6) the curve leaves heading along the incoming bar, leftward, so the round end joins
// the bar smoothly.
BezierPath largeZ() {
    return drawing::TracedOutline({7.14, 7.6})
        .line({1.08, 7.6})
        .curve({0.54, 7.95})
        .curve({0.67, 8.57})
        .line({5.71, 13.37})
        .line({1.08, 13.37})
        .curve({0.5, 13.93})
        .curve({1.08, 14.5})
        .line({7.14, 14.5})
        .curve({7.67, 14.15})
        .curve({7.54, 13.53})
        .line({2.51, 8.73})
        .line({7.14, 8.73})
        .curve({7.72, 8.16})
        .curveToStart()
        .path();
}

BezierPath middleZ() {
    return drawing::TracedOutline({13.92, 6.44})
        .line({11.06, 6.44})
        .line({14.33, 9.55})
        .curve({14.46, 10.16})
        .curve({13.92, 10.52})
        .line({9.64, 10.52})
        .curve({9.06, 9.95})
        .curve({9.64, 9.39})
        .line({12.49, 9.39})
        .line({9.23, 6.28})
        .curve({9.1, 5.66})
        .curve({9.64, 5.31})
        .line({13.92, 5.31})
        .curve({14.5, 5.87})
        .curveToStart()
        .path();
}

BezierPath smallZ() {
    return drawing::TracedOutline({7.34, 1.63})
        .line({5.35, 1.63})
        .line({7.75, 3.91})
        .curve({7.88, 4.53})
        .curve({7.34, 4.88})
        .line({3.93, 4.88})
        .curve({3.35, 4.32})
        .curve({3.93, 3.75})
        .line({5.92, 3.75})
        .line({3.52, 1.47})
        .curve({3.39, 0.85})
        .curve({3.93, 0.5})
        .line({7.34, 0.5})
        .curve({7.92, 1.07})
        .curveToStart()
        .path();
}

}  // namespace

void StatusIconKit::drawWords_OffWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, kWordsCanvas, frame, resizing, [&ctx](double) {
        const Color black = Color::black();
        ctx.setFillColor(black);
        ctx.fillPath(smallZ());

        // The two larger letters get a stroke that makes them a little heavier.
        BezierPath larger = largeZ();
        // The two letters are merged so that a single fill and a single stroke cover both.
        larger.appendPath(middleZ());
        ctx.fillPath(larger);
        // The stroke is centred on the outline, so a width of 0.51 adds about 0.255 outside every
        // edge. With round joins, the miter limit plays no part at the corners.
        larger.setLineWidth(0.51);
        larger.setMiterLimit(1.41);
        larger.setLineJoin(LineJoin::Round);
        ctx.setStrokeColor(black);
        ctx.strokePath(larger);
    });
}

namespace {

// An exclamation mark at the left edge: a bar with a rounded top, tapering
// down to a rounded lower end, and a round dot below it.
BezierPath exclamationMark() {
    // The bar's sides are straight lines; the given vertical and horizontal tangents at the side
    // and end points make the top and bottom round off.
    BezierPath mark = drawing::TracedOutline({0.43, 6.53})
                          .line({0.12, 11.26})
                          .curve({0.03, 13.25}, {0, 1})
                          .curve({0.46, 14.53})
                          .curve({1.57, 14.99}, {1, 0})
                          .curve({2.69, 14.4})
                          .curve({2.97, 12.71}, {0, -1})
                          .curve({2.9, 11.38})
                          .line({2.48, 6.51})
                          .curve({2.19, 5.17})
                          .curve({1.45, 4.71}, {-1, 0})
                          .curve({0.72, 5.16})
                          .curveToStart()
                          .path();
    // The dot is a second contour in the same path: eight points round a circle of about 1.47
    // radius near (1.5, 1.5). direction() fixes the tangent at its lowest point to exactly
    // horizontal.
    drawing::TracedOutline({1.51, 0.02})
        .direction({-1, 0})
        .curve({0.47, 0.41})
        .curve({0.03, 1.51}, {0, 1})
        .curve({0.46, 2.55})
        .curve({1.49, 2.98}, {1, 0})
        .curve({2.54, 2.55})
        .curve({2.97, 1.51}, {0, -1})
        .curve({2.53, 0.42})
        .curveToStart()
        .appendTo(mark);
    return mark;
}

}  // namespace

void StatusIconKit::drawWords_OnWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, kWordsCanvas, frame, resizing, [&ctx](double) {
        const Color black = Color::black();
        const BezierPath mark = exclamationMark();
        BezierPath marks;
        // The mark spans x 0.03 to 2.97, so offsets of 0, 6 and 12 place the copies at about 0–3,
        // 6–9 and 12–15 across the canvas.
        for (const double offset : {0.0, 6.0, 12.0}) marks.appendPath(mark.transformed(AffineTransform::translation(offset, 0)));
        ctx.setFillColor(black);
        ctx.fillPath(marks);
    });
}
