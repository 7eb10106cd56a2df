#include <cmath>

#include "drawing/PathShapes.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Gradient.h"

// A mock-up of a desktop menu bar: a warm gradient strip with a maker's mark
// at the left and six status glyphs at the right, all black. It has no
// resizable form and paints at the context's current origin.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Gradient;
using platform::graphics::PathDirection;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::WindingRule;

namespace {

using drawing::kCcw;
using drawing::kCw;


constexpr Color kStripLight{1, 0.916, 0.736, 1};
constexpr Color kStripDeep{0.986, 0.651, 0.417, 1};
constexpr Color kGlyph{0, 0, 0, 1};

// A circular tablet split by a level gap: two segments of one disc, even-odd.
BezierPath tablet() {
    const Point c{466, 15.25};
    const double r = 10;
    const double gap = 1.1;  // half the gap
    const double a = std::asin(gap / r);
    BezierPath path;
    drawing::appendArc(path, c, r, a, drawing::kPi - a, kCcw, true);
    path.close();
    drawing::appendArc(path, c, r, drawing::kPi + a, 2 * drawing::kPi - a, kCcw, true);
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

// A quarter-turn sector band of a ring about `c` (inner radius 0 gives a wedge).
BezierPath sectorBand(Point c, double inner, double outer, double fromDeg, double toDeg) {
    BezierPath path;
    drawing::appendArc(path, c, outer, drawing::degrees(fromDeg), drawing::degrees(toDeg), kCcw, true);
    if (inner > 0) {
        drawing::appendArc(path, c, inner, drawing::degrees(toDeg), drawing::degrees(fromDeg), kCw, false);
    } else {
        path.lineTo(c);
    }
    path.close();
    return path;
}

// The wireless symbol: a wedge and three arcs about one point, x 485.78 to 514.
void fillWireless(Context& ctx) {
    const Point c{499.89, 5.5};
    ctx.fillPath(sectorBand(c, 0, 4.6, 45, 135));
    ctx.fillPath(sectorBand(c, 7.2, 10.0, 45, 135));
    ctx.fillPath(sectorBand(c, 12.6, 15.4, 45, 135));
    ctx.fillPath(sectorBand(c, 17.16, 19.96, 45, 135));
}

BezierPath speaker() {
    return drawing::polygon(
        {{524, 11.2}, {527.6, 11.2}, {533.2, 6.2}, {534.2, 6.8}, {534.2, 23.7}, {527.6, 18.8}, {524, 18.8}});
}

// Three sound waves of growing height, the last reaching x 548.32.
void fillSoundWaves(Context& ctx) {
    const Point c{530, 15.25};
    ctx.fillPath(sectorBand(c, 6.6, 8.1, -34, 34));
    ctx.fillPath(sectorBand(c, 11.2, 12.7, -34, 34));
    ctx.fillPath(sectorBand(c, 16.82, 18.32, -34, 34));
}

// A battery case with its terminal nub, even-odd, around the charge bar.
BezierPath batteryOutline() {
    BezierPath path = BezierPath::roundedRect({558, 5, 38, 20}, 5, 5);
    path.appendRoundedRect({560.3, 7.3, 33.4, 15.4}, 3.5, 3.5);
    path.appendRect({596, 11.5, 2, 7});
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

// A ring with a handle to the lower left, x 608 to 629.
BezierPath magnifier() {
    const Point c{620.5, 17.5};
    BezierPath path = BezierPath::oval({c.x - 8.5, c.y - 8.5, 17, 17}, kCcw);
    path.appendOval({c.x - 6.3, c.y - 6.3, 12.6, 12.6}, kCw);
    // The handle starts inside the ring's band, so the two join.
    const double along = drawing::degrees(225);
    path.appendPath(drawing::capsule(drawing::pointOnCircle(c, 7.9, along), {609.5, 6.5}, 3));
    return path;
}

// One line of the list: a dot and a bar.
BezierPath listLine(double dotY, double barY, double barWidth) {
    BezierPath path = BezierPath::oval({639.32, dotY, 5, 5});
    path.appendRoundedRect({646.25, barY, barWidth, 3.25}, 1.62, 1.62);
    return path;
}

// A neutral mark in the menu bar's left-hand place: a tile with a round hole
// (the clockwise disc is a hole under the non-zero rule).
BezierPath makersMark() {
    BezierPath path = BezierPath::roundedRect({29.77, 5, 15.0, 19.6}, 4, 4);
    path.appendOval({33.77, 11.3, 7.0, 7.0}, kCw);
    return path;
}

}  // namespace

void StatusIconKit::drawSystemMenuBar(Context& ctx) {
    const Gradient strip{{{0, kStripLight}, {0.47, kStripLight.blended(0.5, kStripDeep)}, {1, kStripDeep}}};
    strip.drawInRect(ctx, {-0.5, -0.5, 700, 31}, 180);

    ctx.setFillColor(kGlyph);
    ctx.fillPath(tablet());
    fillWireless(ctx);
    ctx.fillPath(BezierPath::roundedRect({561.5, 8.5, 31, 13}, 3, 3));
    ctx.fillPath(batteryOutline());
    ctx.fillPath(magnifier());
    ctx.fillPath(speaker());
    fillSoundWaves(ctx);
    ctx.fillPath(listLine(20.01, 20.42, 23.75));
    ctx.fillPath(listLine(12.71, 13.5, 20.75));
    ctx.fillPath(listLine(5.42, 6.83, 23.75));
    ctx.fillPath(makersMark());
}
