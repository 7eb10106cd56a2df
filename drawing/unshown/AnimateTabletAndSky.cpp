#include <cmath>
#include <vector>

#include "drawing/PathShapes.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"

// White figures of the tablet, the moon and the sun.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::PathDirection;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::WindingRule;

namespace {

using drawing::kCcw;
using drawing::kCw;


// A disc of radius 47.5 split by a level gap, in the tablet's own turned
// space: it lands on 2 to 97 on both axes of the canvas.
BezierPath splitTablet() {
    const Point c{-44.5, 39.5};
    const double r = 47.5;
    const double a = std::asin(2.5 / r);  // half the gap is 2.5
    BezierPath path;
    drawing::appendArc(path, c, r, a, drawing::kPi - a, kCcw, true);
    path.close();
    drawing::appendArc(path, c, r, drawing::kPi + a, 2 * drawing::kPi - a, kCcw, true);
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

// The part of the disc (c, r) left outside the disc (hc, hr) that bites it
// from the right, which must cut the disc's outline twice.
BezierPath crescent(Point c, double r, Point hc, double hr) {
    // Where the two circles cross, above and below the line of their centres.
    const double dx = hc.x - c.x, dy = hc.y - c.y;
    const double d = std::hypot(dx, dy);
    const double along = (r * r - hr * hr + d * d) / (2 * d);
    const double across = std::sqrt(std::fmax(0.0, r * r - along * along));
    const Point mid{c.x + dx * along / d, c.y + dy * along / d};
    const Point upper{mid.x - dy * across / d, mid.y + dx * across / d};
    const Point lower{mid.x + dy * across / d, mid.y - dx * across / d};
    auto angle = [](Point centre, Point p) { return std::atan2(p.y - centre.y, p.x - centre.x); };
    BezierPath path;
    drawing::appendArc(path, c, r, angle(c, upper), angle(c, lower), kCcw, true);
    drawing::appendArc(path, hc, hr, angle(hc, lower), angle(hc, upper), kCw, false);
    path.close();
    return path;
}

// A ten-pointed star with rounded points and valleys, and a hole about 67 x 64.
BezierPath sunRays() {
    const Point c{50, 50};
    std::vector<Point> corners;
    for (int i = 0; i < 20; ++i) {
        double a = drawing::kPi / 2 + i * drawing::kPi / 10;
        corners.push_back(drawing::pointOnCircle(c, i % 2 == 0 ? 51.5 : 40, a));
    }
    BezierPath path = drawing::roundedPolygon(corners, 3.2);
    path.appendOval({c.x - 33.5, c.y - 32, 67, 64}, kCw);
    return path;
}

}  // namespace

void StatusIconKit::drawAnimatePill(Context& ctx) {
    ctx.saveGState();
    ctx.translate(10, 5);
    ctx.rotate(-drawing::kPi / 2);
    ctx.setFillColor(Color::white());
    ctx.fillPath(splitTablet());
    ctx.restoreGState();
}

void StatusIconKit::drawAnimateMoonWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {100, 100}, frame, resizing, [&](double) {
        ctx.setFillColor(Color::white());
        ctx.fillPath(crescent({49.5, 49.5}, 47.5, {66.27, 49.5}, 36.27));
    });
}

void StatusIconKit::drawAnimateSunWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {100, 100}, frame, resizing, [&](double) {
        ctx.setFillColor(Color::white());
        ctx.fillPath(BezierPath::oval({22.2, 23.7, 56, 53}));
        ctx.fillPath(sunRays());
    });
}
