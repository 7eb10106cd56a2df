/*
 * Draws a triangle, a square and a circle, each through drawShadowedFigure. That helper resizes a
 * 100 x 100 design canvas into the caller's frame and fills the figure white with the shared
 * shadow.
 */
#include "drawing/PathShapes.h"
#include "drawing/Recipes.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"

// Three plain white figures that share one soft black shadow.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Rect;
using platform::graphics::Shadow;

namespace {

// Shared by all three figures; its colour is black at alpha 0.2.
constexpr Shadow kSoftShadow{{0, 0}, 5, {0, 0, 0, 0.2}};

void drawShadowedFigure(Context& ctx, Rect frame, IconResizing resizing, const BezierPath& figure) {
    drawing::withResizedCanvas(ctx, {100, 100}, frame, resizing, [&](double shadowScale) {
        drawing::drawOuterShadow(ctx, figure, Color::white(), kSoftShadow, shadowScale);
    });
}

}  // namespace

void StatusIconKit::drawAnimateTriangleWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    // The apex is at (49.5, 87) and the base lies at y 30.75, so the triangle is 64.96 wide and
    // 56.25 high, centred on x 49.5.
    drawShadowedFigure(ctx, frame, resizing, drawing::polygon({{49.5, 87}, {81.98, 30.75}, {17.02, 30.75}}));
}

void StatusIconKit::drawAnimateSquareWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawShadowedFigure(ctx, frame, resizing, BezierPath::rect({12, 12, 75, 75}));
}

void StatusIconKit::drawAnimateCircleWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    // Uses the square's box, so the circle is the disc inscribed in the square.
    drawShadowedFigure(ctx, frame, resizing, BezierPath::oval({12, 12, 75, 75}));
}
