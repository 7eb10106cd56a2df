/*
 * Turns a closed list of knots into cubic segments. appendSmoothContour walks the knots in order,
 * wrapping the last back to the first. For each pair it either draws a line or calls
 * appendSmoothCurve, which sizes both handles from the chord and the turn between headings so that
 * an even turn traces a circular arc. mirroredAboutX flips a finished path left to right.
 */
#include "drawing/welcome/SmoothOutline.h"

#include <cmath>

#include "drawing/PathShapes.h"

using platform::graphics::AffineTransform;
using platform::graphics::BezierPath;
using platform::graphics::Point;

namespace drawing::welcome {

namespace {

// Returns the point `length` away from p along the heading; a negative length steps backwards.
Point along(Point p, double headingDegrees, double length) {
    double a = degrees(headingDegrees);
    return {p.x + std::cos(a) * length, p.y + std::sin(a) * length};
}

}  // namespace

void appendSmoothCurve(BezierPath& path, Point from, double headingFrom, Point to, double headingTo) {
    double chord = std::hypot(to.x - from.x, to.y - from.y);
    // The turn between the two directions, folded into -180..180.
    double turn = std::fabs(std::remainder(headingTo - headingFrom, 360.0));
    // When there is no turn, the handles are a third of the chord, which spaces the controls
    // evenly along a straight run.
    double handle = chord / 3.0;
    if (turn > 1e-6) {
        double phi = degrees(turn);
        // For a 90 degree turn, tan(22.5°)/sin(45°) is 0.5858, so handle = chord × 0.3905. With
        // radius r and chord r√2 that gives 0.5523 r.
        handle = chord * (2.0 / 3.0) * std::tan(phi / 4) / std::sin(phi / 2);
    }
    // The second handle is measured back from `to`, against its arrival heading.
    path.curveTo(to, along(from, headingFrom, handle), along(to, headingTo, -handle));
}

void appendSmoothContour(BezierPath& path, const std::vector<Knot>& knots) {
    // With fewer than two knots, nothing is appended to the path, not even a move.
    if (knots.size() < 2) return;
    path.moveTo(knots.front().at);
    for (size_t i = 0; i < knots.size(); ++i) {
        const Knot& k = knots[i];
        const Knot& next = knots[(i + 1) % knots.size()];
        if (k.lineToNext) {
            // A straight run from the last knot back to the first is left to close.
            if (i + 1 < knots.size()) path.lineTo(next.at);
        } else {
            // A corner leaves along headingOut when it has one; the arrival always uses the next
            // knot's heading.
            appendSmoothCurve(path, k.at, k.headingOut.value_or(k.heading), next.at, next.heading);
        }
    }
    path.close();
}

BezierPath smoothContour(const std::vector<Knot>& knots) {
    BezierPath path;
    appendSmoothContour(path, knots);
    return path;
}

BezierPath mirroredAboutX(const BezierPath& path, double axis) {
    // The transform maps x to 2 × axis − x. For axis 10, x = 3 becomes 17 while y is unchanged.
    return reversed(path.transformed(AffineTransform{-1, 0, 0, 1, 2 * axis, 0}));
}

}  // namespace drawing::welcome
