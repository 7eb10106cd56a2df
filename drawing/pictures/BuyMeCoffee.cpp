/*
 * Draws the tip badge on a 4167-by-1087 design canvas, in an order where later elements cover
 * earlier ones: background, plus sign, cup, ring, two dots, then the lettering from
 * buyMeCoffeeLettering. Most elements go through paintThrough, which fills inside a clip to a
 * cover path within a transparency layer. The cup's dark outlines are frames, each an inner and an
 * outer polygon in one path, filled with drawing::fill.
 */
#include <vector>

#include "drawing/FillPath.h"
#include "drawing/PathShapes.h"
#include "drawing/StatusIconKit.h"
#include "drawing/pictures/BuyMeCoffeeLettering.h"
#include "platform/graphics/BezierPath.h"

// The tip button's badge: an orange rounded rectangle with a take-away cup,
// a plus sign, a ring and two dots at the left and the lettering at the right.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::PathDirection;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::WindingRule;

namespace {

constexpr Color kOrange{0.961, 0.502, 0.263, 1};
constexpr Color kAmber{0.969, 0.569, 0.114, 1};
constexpr Color kYellow{0.988, 0.867, 0.02, 1};
constexpr Color kNearBlack{0.012, 0.016, 0.016, 1};
constexpr Color kNearBlack2{0.02, 0.024, 0.024, 1};
constexpr Color kPeach{0.969, 0.6, 0.404, 1};

// Paints an element by filling `paint` through a clip to `cover` (its
// outline or circle), inside a layer of its own.
void paintThrough(Context& ctx, const BezierPath& cover, const BezierPath& paint, Color color) {
    // The state is saved before clipping so that restoreGState drops the clip. The layer ends
    // first, which keeps the two pairs nested.
    ctx.saveGState();
    ctx.beginTransparencyLayer();
    ctx.clipToPath(cover);
    ctx.setFillColor(color);
    ctx.fillPath(paint);
    ctx.endTransparencyLayer();
    ctx.restoreGState();
}

void paintThrough(Context& ctx, const BezierPath& cover, Color color) {
    // With the cover's bounding rectangle as the paint, the filled area is exactly the cover
    // shape.
    paintThrough(ctx, cover, BezierPath::rect(cover.bounds()), color);
}

using drawing::fill;

BezierPath background() {
    BezierPath path = BezierPath::roundedRect({0.02, 0.38, 4166.65, 1086.56}, 61.18, 61.18);
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

// Two bars 36.42 wide crossing at the centre, the outer corners of each arm rounded.
BezierPath plusSign() {
    // w is half the arm width of 36.42 and e is each arm's reach from the centre, so the sign
    // spans 98.86 each way. Radius r rounds the two outer corners of each arm, and 0 leaves the
    // four inner corners sharp.
    const Point c{939.86, 830.66};
    const double w = 36.42 / 2;
    const double e = 49.43;
    const double r = 15.6;
    return drawing::roundedPolygon({{c.x + e, c.y - w},
                                    {c.x + e, c.y + w},
                                    {c.x + w, c.y + w},
                                    {c.x + w, c.y + e},
                                    {c.x - w, c.y + e},
                                    {c.x - w, c.y + w},
                                    {c.x - e, c.y + w},
                                    {c.x - e, c.y - w},
                                    {c.x - w, c.y - w},
                                    {c.x - w, c.y - e},
                                    {c.x + w, c.y - e},
                                    {c.x + w, c.y - w}},
                                   {r, r, 0, r, r, 0, r, r, 0, r, r, 0});
}

// A frame: the inner outline counter-clockwise, then the outer one clockwise.
BezierPath frame(const std::vector<Point>& inner, const std::vector<Point>& outer) {
    BezierPath path;
    drawing::appendPolygon(path, inner);
    drawing::appendPolygon(path, outer);
    return path;
}

BezierPath ring() {
    const Point c{272.53, 700.02};
    BezierPath path;
    // Outer radius 60.03 and inner radius 24.72, wound in opposite directions, so the centre stays
    // empty under either winding rule.
    path.appendOval({c.x - 60.03, c.y - 60.03, 120.06, 120.06}, PathDirection::CounterClockwise);
    path.appendOval({c.x - 24.72, c.y - 24.72, 49.44, 49.44}, PathDirection::Clockwise);
    return path;
}

void drawCup(Context& ctx) {
    paintThrough(
        ctx, drawing::polygon({{457.71, 769.9}, {538.07, 259.4}, {733.85, 259.4}, {814.21, 769.9}, {621.35, 768.91}}),
        kAmber);
    // This polygon shares its left vertices with the amber one, but its right edge sits 40.91
    // further in, so a strip of amber stays visible at the right.
    paintThrough(
        ctx, drawing::polygon({{457.71, 769.9}, {538.07, 259.4}, {692.94, 259.4}, {773.3, 769.9}, {621.35, 768.91}}),
        kYellow);
    paintThrough(ctx, BezierPath::rect({410.98, 769.88, 422.25, 47.1}), Color::white());
    // Each dark frame outlines the white shape painted just before it. Here a frame 21.92 thick
    // straddles the edges of the white band from y 769.88 to 816.98.
    fill(ctx,
         frame({{421.92, 780.86}, {822.25, 780.86}, {822.25, 806.02}, {421.92, 806.02}},
               {{844.16, 758.94}, {400, 758.94}, {400, 827.94}, {844.16, 827.94}}),
         kNearBlack);
    paintThrough(ctx, drawing::polygon({{459.17, 822.87}, {782.06, 822.87}, {751.38, 893.48}, {489.85, 893.48}}),
                 Color::white());
    fill(ctx,
         frame({{475.88, 833.82}, {765.36, 833.82}, {744.2, 882.53}, {497.04, 882.53}},
               {{798.78, 811.91}, {442.46, 811.91}, {482.67, 904.44}, {758.57, 904.44}}),
         kNearBlack2);
    fill(ctx,
         frame({{518.22, 270.35}, {724.48, 270.35}, {801.38, 758.87}, {621.29, 757.95}, {441.32, 758.87}},
               {{743.22, 248.44}, {499.48, 248.44}, {415.66, 780.93}, {621.35, 779.87}, {827.04, 780.93}}),
         kNearBlack);
    paintThrough(
        ctx, drawing::polygon({{820.05, 625.72}, {421.19, 625.72}, {457.2, 422.7}, {620.62, 424.47}, {784.04, 422.7}}),
        Color::white());
    fill(ctx,
         frame({{620.5, 435.42}, {774.88, 433.75}, {806.98, 614.77}, {434.26, 614.77}, {466.36, 433.75}},
               {{793.21, 411.64}, {620.5, 413.51}, {448.03, 411.64}, {408.11, 636.68}, {833.12, 636.68}}),
         kNearBlack);
}

}  // namespace

void StatusIconKit::drawBuyMeCoffeeWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    // The background is filled first, and each later call paints over what came before.
    drawing::withResizedCanvas(ctx, {4167, 1087}, frame, resizing, [&](double) {
        fill(ctx, background(), kOrange);
        paintThrough(ctx, plusSign(), Color::white());
        drawCup(ctx);
        const BezierPath ringShape = ring();
        // The cover is the circle round the ring's bounds and the paint is the ring itself, so the
        // hole is left unpainted.
        paintThrough(ctx, BezierPath::oval(ringShape.bounds()), ringShape, kPeach);
        paintThrough(ctx, BezierPath::oval({869.25, 491.7, 56.5, 56.5}), kPeach);
        paintThrough(ctx, BezierPath::oval({339.6, 329.29, 56.5, 56.5}), Color::white());
        // Each word gets its own clip, so the white fill takes that word's outline exactly.
        for (const BezierPath& word : drawing::buyMeCoffeeLettering()) paintThrough(ctx, word, Color::white());
    });
}
