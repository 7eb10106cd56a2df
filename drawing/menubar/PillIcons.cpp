#include "drawing/PathShapes.h"
#include "drawing/Recipes.h"
#include "drawing/StatusIconKit.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Rect;
using platform::graphics::WindingRule;

// A capsule pill split across its middle: two half-discs with a 2-point gap.

void StatusIconKit::drawPillOff_status(Context& ctx) {
    const Color black = Color::black();

    BezierPath halves;
    halves.moveTo({0, 6.5});
    halves.curveTo({7.5, 0}, {0.49, 2.83}, {3.66, 0});
    halves.curveTo({15, 6.5}, {11.34, 0}, {14.51, 2.83});
    halves.lineTo({0, 6.5});
    halves.close();
    halves.moveTo({15, 8.5});
    halves.curveTo({7.5, 15}, {14.51, 12.17}, {11.34, 15});
    halves.curveTo({0, 8.5}, {3.66, 15}, {0.49, 12.17});
    halves.lineTo({15, 8.5});
    halves.close();
    halves.setWindingRule(WindingRule::EvenOdd);
    ctx.setFillColor(black);
    ctx.fillPath(halves);
}

// The same pill a quarter turn clockwise, so the gap stands upright.
void StatusIconKit::drawPillOn_status(Context& ctx) {
    const Color black = Color::black();

    ctx.saveGState();
    ctx.translate(8, 8);
    ctx.rotate(-drawing::kPi / 2);
    BezierPath halves;
    halves.moveTo({-7, -1.5});
    halves.curveTo({0.5, -8}, {-6.51, -5.17}, {-3.34, -8});
    halves.curveTo({8, -1.5}, {4.34, -8}, {7.51, -5.17});
    halves.lineTo({-7, -1.5});
    halves.close();
    halves.moveTo({8, 0.5});
    halves.curveTo({0.5, 7}, {7.51, 4.17}, {4.34, 7});
    halves.curveTo({-7, 0.5}, {-3.34, 7}, {-6.51, 4.17});
    halves.lineTo({8, 0.5});
    halves.close();
    halves.setWindingRule(WindingRule::EvenOdd);
    ctx.setFillColor(black);
    ctx.fillPath(halves);
    ctx.restoreGState();
}

// A solid oval drawn as a stroke kept inside its outline, wide enough to
// cover the whole shape.
void StatusIconKit::drawPillEmptyOff_status(Context& ctx) {
    const Color black = Color::black();
    drawing::drawInsideStroke(ctx, BezierPath::oval(Rect(0, 0.05, 15, 14.9)), black, 13);
}
