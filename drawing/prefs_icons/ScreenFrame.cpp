#include "drawing/prefs_icons/ScreenFrame.h"

#include "drawing/FillPath.h"
#include "drawing/PathShapes.h"
#include "drawing/prefs_icons/PolygonalRoundedRect.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::PathDirection;
using platform::graphics::Rect;
using platform::graphics::WindingRule;

namespace drawing::prefs_icons {

namespace {

constexpr Color kScreenBezel{0.197, 0.195, 0.195, 1};
constexpr Color kOutline{0.443, 0.443, 0.443, 1};
constexpr Color kGlare{0.335, 0.328, 0.328, 1};

// A band between two polygonal rounded rectangles, the outer contour
// clockwise and the inner one counter-clockwise, filled even-odd.
BezierPath ring(const RoundedOutline& outer, platform::graphics::Point outerStart, int outerSegments,
                const RoundedOutline& inner, platform::graphics::Point innerStart, int innerSegments) {
    BezierPath path;
    appendPolygonalRoundedRect(path, outer, outerStart, PathDirection::Clockwise, outerSegments);
    appendPolygonalRoundedRect(path, inner, innerStart, PathDirection::CounterClockwise, innerSegments);
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

// Three wide, lying wholly outside the bezel's edge.
BezierPath bezelOutline() {
    return ring({14.14, 12.12, 221.74, 222.18, 19.2}, {202.67, 222.18}, 864,  //
                {17.14, 15.12, 218.74, 219.18, 16.2}, {33.34, 219.18}, 879);
}

// About one wide; its inner edge meets the screen's top, right and bottom
// edges, while on the left it lies on the screen's own leftmost strip.
BezierPath screenOutline() {
    return ring({30, 28, 207, 206.98, 9.1}, {198, 206.98}, 868,  //
                {30.99, 28.99, 206.01, 205.98, 8.1}, {39.06, 205.98}, 868);
}

using drawing::fill;

}  // namespace

BezierPath screenRectanglePath() { return BezierPath::roundedRect(kScreenRect, kScreenCornerRadius, kScreenCornerRadius); }

void paintScreenFrame(Context& ctx, const FrameSlot& screenFill, const FrameSlot& topContent) {
    fill(ctx, BezierPath::roundedRect(Rect{17.15, 15.12, 201.6, 204.05}, 16.2, 16.2), kScreenBezel);
    fill(ctx, bezelOutline(), kOutline);
    if (screenFill) screenFill(ctx);
    fill(ctx, screenOutline(), kOutline);
    fill(ctx, evenOdd(polygon({{152.58, 219.1}, {78.81, 219.1}, {93.14, 207.07}, {166.91, 207.07}, {152.58, 219.1}})),
         kGlare);
    fill(ctx, evenOdd(polygon({{218.75, 158.55}, {206.99, 172.58}, {206.93, 76}, {218.69, 61.97}, {218.75, 158.55}})),
         kGlare);
    if (topContent) topContent(ctx);
}

}  // namespace drawing::prefs_icons
