/*
 * Samples gradient stops by location and paints a gradient at an angle across a path or rectangle.
 * drawInPath derives the axis from the path's bounds, clips inside a saved state, paints the
 * linear gradient and restores, so the clip ends with the call.
 */
#include "platform/graphics/Gradient.h"

#include <cmath>
#include <numbers>

#include "platform/graphics/Context.h"

namespace platform::graphics {
namespace {

// Cosine and sine of an angle in degrees, exact at multiples of 90.
Point unitVector(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d == 0.0) return {1, 0};
    if (d == 90.0) return {0, 1};
    if (d == 180.0) return {-1, 0};
    if (d == 270.0) return {0, -1};
    double radians = d * std::numbers::pi / 180.0;
    return {std::cos(radians), std::sin(radians)};
}

}  // namespace

Color Gradient::colorAt(double location) const {
    if (stops.empty()) return Color::clear();
    if (location <= stops.front().location) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const GradientStop& a = stops[i - 1];
        const GradientStop& b = stops[i];
        // Stops are scanned in order; two stops at one location give a hard edge in the later
        // stop's colour.
        if (location <= b.location) {
            double span = b.location - a.location;
            return span <= 0 ? b.color : a.color.blended((location - a.location) / span, b.color);
        }
    }
    return stops.back().color;
}

std::pair<Point, Point> Gradient::axisForAngle(Rect bounds, double angleDegrees) {
    Rect r = bounds.standardized();
    Point dir = unitVector(angleDegrees);
    // half is the bounds' extent along the direction over two: angle 0 on {0, 0, 100, 50} gives
    // half 50 and the axis (0, 25) to (100, 25).
    double half = (std::fabs(dir.x) * r.width + std::fabs(dir.y) * r.height) * 0.5;
    Point c = r.center();
    return {{c.x - dir.x * half, c.y - dir.y * half}, {c.x + dir.x * half, c.y + dir.y * half}};
}

void Gradient::drawInPath(Context& ctx, const BezierPath& path, double angleDegrees) const {
    auto [start, end] = axisForAngle(path.bounds(), angleDegrees);
    ctx.saveGState();
    ctx.clipToPath(path);
    ctx.drawLinearGradient(*this, start, end, GradientDrawing::extendedBothEnds());
    ctx.restoreGState();
}

void Gradient::drawInRect(Context& ctx, Rect rect, double angleDegrees) const {
    drawInPath(ctx, BezierPath::rect(rect), angleDegrees);
}

}  // namespace platform::graphics
