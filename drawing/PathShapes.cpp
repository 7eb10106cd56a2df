/*
 * Builds the outlines the traced artwork fills: circular arcs made of quarter-turn cubics,
 * polygons with sharp or rounded corners, bands and capsules with round ends, Catmull-Rom samples
 * with pen traces over them, and backward copies of paths. The builders build on each other.
 * arcBand and capsule chain appendArc calls and rely on its joining line, and on endsAt, to skip
 * empty joins. arcBand also flips its result with reversed when a clockwise outline is asked for.
 * Each builder either appends to the caller's path or returns a new one, and reads nothing beyond
 * its arguments.
 */
#include "drawing/PathShapes.h"

#include <algorithm>
#include <cmath>

using platform::graphics::BezierPath;
using platform::graphics::PathDirection;
using platform::graphics::PathElement;
using platform::graphics::Point;

namespace drawing {

namespace {

// Moves `distance` along the straight line from `from` toward `toward`. The distance is not
// clamped, so a value longer than the segment goes past `toward`. Two coincident points have no
// direction, so `from` is returned as is.
Point along(Point from, Point toward, double distance) {
    double dx = toward.x - from.x;
    double dy = toward.y - from.y;
    double length = std::hypot(dx, dy);
    if (length == 0.0) return from;
    return {from.x + dx * distance / length, from.y + dy * distance / length};
}

// Whether the path's last element ends at `p` (so a joining line would be empty).
bool endsAt(const BezierPath& path, Point p) {
    if (path.isEmpty()) return false;
    const PathElement& last = path.elements().back();
    // After a Close the element's point is not compared, so a joining line is always added after a
    // closed contour.
    if (last.kind == PathElement::Kind::Close) return false;
    // The 1e-9 tolerance absorbs rounding in trigonometric endpoints. Without it, two arcs meeting
    // at the same angle could still get a zero-length line between them.
    return std::fabs(last.point.x - p.x) < 1e-9 && std::fabs(last.point.y - p.y) < 1e-9;
}

// t = 0 gives a and t = 1 gives b. roundedPolygon uses t = 0.5523 to place control points just
// over halfway toward a corner.
Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

// Angles grow counter-clockwise when y points up. For example, centre (0,0), radius 2 and angle
// π/2 give (0,2), apart from cosine rounding.
Point pointOnCircle(Point centre, double radius, double angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

void appendArc(BezierPath& path, Point centre, double radius, double startAngle, double endAngle,
               PathDirection direction, bool startContour) {
    // The sweep is folded to match the direction. Counter-clockwise, 0 to −π/2 becomes +3π/2,
    // which is three quarter-turns the long way round. Clockwise, any positive sweep becomes zero
    // or negative. A sweep of exactly 0 stays 0.
    double sweep = endAngle - startAngle;
    if (direction == PathDirection::CounterClockwise) {
        while (sweep < 0.0) sweep += 2.0 * kPi;
    } else {
        while (sweep > 0.0) sweep -= 2.0 * kPi;
    }
    Point start = pointOnCircle(centre, radius, startAngle);
    // With startContour the arc opens a new subpath. Otherwise a line is drawn from the current
    // point, unless the path already ends at the arc's start.
    if (startContour) {
        path.moveTo(start);
    } else if (!endsAt(path, start)) {
        path.lineTo(start);
    }
    // The arc is split into one cubic per quarter turn or part of one. The −1e-9 keeps an exact
    // π/2 sweep, whose ratio may land a hair above 1, at one piece instead of two. A zero sweep
    // still yields one degenerate piece.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2.0) - 1e-9)));
    // For a clockwise arc step is negative, so k is negative too. That flips the tangent offsets
    // below so they follow the clockwise direction without a separate branch.
    double step = sweep / pieces;
    // Control distance of a cubic that follows a circular arc of `step`.
    double k = 4.0 / 3.0 * std::tan(step / 4.0) * radius;
    double angle = startAngle;
    for (int i = 0; i < pieces; ++i) {
        double next = angle + step;
        Point p0 = pointOnCircle(centre, radius, angle);
        Point p1 = pointOnCircle(centre, radius, next);
        // (−sin, cos) is the counter-clockwise tangent at an angle. For a quarter-turn step, k =
        // 4/3·tan(π/8)·r ≈ 0.5523 r, the usual cubic approximation of a quarter circle. c1 leaves
        // p0 along the tangent and c2 comes into p1 against it.
        Point c1{p0.x - k * std::sin(angle), p0.y + k * std::cos(angle)};
        Point c2{p1.x + k * std::sin(next), p1.y - k * std::cos(next)};
        path.curveTo(p1, c1, c2);
        angle = next;
    }
}

BezierPath polygon(std::initializer_list<Point> points) {
    BezierPath path;
    // The initializer list is copied into a vector so both polygon forms share appendPolygon.
    appendPolygon(path, std::vector<Point>(points));
    return path;
}

void appendPolygon(BezierPath& path, const std::vector<Point>& points) {
    // No points means nothing is appended. A single point gives a move and a close with no
    // segments.
    if (points.empty()) return;
    path.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    path.close();
}

BezierPath roundedPolygon(const std::vector<Point>& corners, double cut) {
    return roundedPolygon(corners, std::vector<double>(corners.size(), cut));
}

BezierPath roundedPolygon(const std::vector<Point>& corners, const std::vector<double>& cuts) {
    BezierPath path;
    size_t n = corners.size();
    // Fewer than three corners, or a cut list whose length differs from the corner count, gives an
    // empty path rather than a partial outline.
    if (n < 3 || cuts.size() != n) return path;
    // A quarter circle's control points sit this fraction of the way to the corner.
    constexpr double pull = 0.5523;
    // Corner indices wrap, so corner 0's previous neighbour is corner n−1. For the square
    // (0,0),(10,0),(10,10),(0,10) with cut 2, corner 0 gets cutBefore (0,2) and cutAfter (2,0).
    auto cutBefore = [&](size_t i) { return along(corners[i], corners[(i + n - 1) % n], cuts[i]); };
    auto cutAfter = [&](size_t i) { return along(corners[i], corners[(i + 1) % n], cuts[i]); };
    // The path starts just past the last corner, so the first lineTo runs along the edge from
    // corner n−1 into corner 0, and close ends where it began.
    path.moveTo(cutAfter(n - 1));
    for (size_t i = 0; i < n; ++i) {
        Point a = cutBefore(i);
        Point b = cutAfter(i);
        path.lineTo(a);
        // With cut 0, a and b both equal the corner, so the curve is skipped and the corner stays
        // sharp. In the square example the curve runs from (0,2) to (2,0) with controls (0,0.8954)
        // and (0.8954,0).
        if (cuts[i] > 0.0) path.curveTo(b, lerp(a, corners[i], pull), lerp(b, corners[i], pull));
    }
    path.close();
    return path;
}

BezierPath arcBand(Point centre, double radius, double thickness, double startAngle, double endAngle,
                   PathDirection direction) {
    // The outline runs in four pieces: the outer arc from start to end, a half-circle cap around
    // the centre-line point at endAngle that goes from the outer edge to the inner edge, the inner
    // arc run clockwise back to startAngle, and a cap around the start point from the inner edge
    // to the outer edge.
    const auto ccw = PathDirection::CounterClockwise;
    double half = thickness / 2.0;
    BezierPath path;
    // The outer arc normalises its sweep counter-clockwise, so from 350° to 10° the band covers
    // 20°, not 340°.
    appendArc(path, centre, radius + half, startAngle, endAngle, ccw, true);
    appendArc(path, pointOnCircle(centre, radius, endAngle), half, endAngle, endAngle + kPi, ccw, false);
    // At every join, the end of one arc and the start of the next are the same point, so endsAt
    // mostly suppresses the joining lines.
    appendArc(path, centre, radius - half, endAngle, startAngle, PathDirection::Clockwise, false);
    appendArc(path, pointOnCircle(centre, radius, startAngle), half, startAngle + kPi, startAngle + 2.0 * kPi, ccw,
              false);
    path.close();
    // The outline is built counter-clockwise. A clockwise request reverses it rather than building
    // it again.
    return direction == ccw ? path : reversed(path);
}

BezierPath capsule(Point from, Point to, double thickness) {
    const auto ccw = PathDirection::CounterClockwise;
    double half = thickness / 2.0;
    // heading is the bar's direction. When from equals to, atan2(0,0) gives 0 and the result is a
    // circle of diameter thickness.
    double heading = std::atan2(to.y - from.y, to.x - from.x);
    BezierPath path;
    // The contour starts on the right-hand side of `from`. The first appendArc adds the straight
    // right edge as its joining line to the right side of `to`.
    path.moveTo(pointOnCircle(from, half, heading - kPi / 2.0));
    appendArc(path, to, half, heading - kPi / 2.0, heading + kPi / 2.0, ccw, false);
    // After the half-circle round `to`, this arc's joining line forms the left edge back to
    // `from`. Its cap then ends at the starting point, where close finishes the contour.
    appendArc(path, from, half, heading + kPi / 2.0, heading + 1.5 * kPi, ccw, false);
    path.close();
    return path;
}

std::vector<Point> smoothLine(const std::vector<Point>& through, bool closed, int perSpan) {
    std::vector<Point> samples;
    size_t n = through.size();
    // With fewer than two points, or a perSpan below 1, there is nothing to interpolate, so the
    // input comes back unchanged.
    if (n < 2 || perSpan < 1) return through;
    auto at = [&](long i) {
        // A closed curve wraps indices with a positive modulo, so index −1 reads the last point.
        // An open curve clamps them instead, repeating each endpoint as its own missing neighbour.
        if (closed)
            return through[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                               static_cast<long>(n))];
        return through[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    // A closed curve has one span per point, including the span from the last point back to the
    // first. An open curve has one fewer. Three open points at perSpan 12 give 2·12 samples plus
    // the final point, 25 in all.
    long spans = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = 0; i < spans; ++i) {
        Point p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        for (int step = 0; step < perSpan; ++step) {
            // t runs from 0 up to, but not including, 1. At t = 0 the blend reduces to b, so every
            // input point is sampled exactly once, at the start of its span.
            double t = static_cast<double>(step) / perSpan;
            double t2 = t * t, t3 = t2 * t;
            auto blend = [&](double a, double b, double c, double d) {
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            samples.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    // Each span leaves out t = 1, so the curve's final point is added here: the first point for a
    // closed curve and the last for an open one.
    samples.push_back(closed ? through.front() : through.back());
    return samples;
}

void appendPenTrace(BezierPath& path, const std::vector<Point>& samples, double radius) {
    // Each sample gets a disc. Each step to the next sample gets a bar exactly 2·radius wide, so
    // neighbouring discs and bars overlap without gaps. Empty samples append nothing.
    for (size_t i = 0; i < samples.size(); ++i) {
        Point p = samples[i];
        path.appendOval({p.x - radius, p.y - radius, 2 * radius, 2 * radius});
        if (i + 1 == samples.size()) break;
        Point q = samples[i + 1];
        double length = std::hypot(q.x - p.x, q.y - p.y);
        // Two equal samples have no direction for a bar. Their disc has already been added, so
        // only the bar is skipped.
        if (length == 0.0) continue;
        // Left-hand normal of the step.
        double nx = -(q.y - p.y) / length * radius;
        double ny = (q.x - p.x) / length * radius;
        // The bar runs forward along the right edge (p−n to q−n), then back along the left. With n
        // being the left normal, that is counter-clockwise when y points up.
        appendPolygon(path, {{p.x - nx, p.y - ny}, {q.x - nx, q.y - ny}, {q.x + nx, q.y + ny}, {p.x + nx, p.y + ny}});
    }
}

BezierPath reversed(const BezierPath& path) {
    BezierPath out;
    // The winding rule and stroke settings are copied so the reversed path fills and strokes like
    // the original.
    out.setWindingRule(path.windingRule());
    out.setLineWidth(path.lineWidth());
    out.setLineCap(path.lineCap());
    out.setLineJoin(path.lineJoin());
    out.setMiterLimit(path.miterLimit());

    const auto& elements = path.elements();
    size_t i = 0;
    // After a Close the current point returns to the contour's start. A contour that continues
    // without its own MoveTo therefore starts where the previous one started, which contourStart
    // carries over.
    Point contourStart;
    while (i < elements.size()) {
        // One contour: a move, its segments, and maybe a close.
        Point start = contourStart;
        if (elements[i].kind == PathElement::Kind::MoveTo) {
            start = elements[i].point;
            ++i;
        }
        std::vector<const PathElement*> segments;
        bool closed = false;
        while (i < elements.size() && elements[i].kind != PathElement::Kind::MoveTo) {
            if (elements[i].kind == PathElement::Kind::Close) {
                closed = true;
                ++i;
                break;
            }
            segments.push_back(&elements[i]);
            ++i;
        }
        contourStart = start;
        // A contour with no segments is kept as a bare move, closed if it was, so its place in the
        // path is not lost.
        if (segments.empty()) {
            out.moveTo(start);
            if (closed) out.close();
            continue;
        }
        // The reversed contour starts at the original's last endpoint. Each segment is then walked
        // backward to the point where it began: the previous segment's end, or the contour start.
        // A triangle A→B→C closed becomes C→B→A closed.
        out.moveTo(segments.back()->point);
        for (size_t s = segments.size(); s-- > 0;) {
            Point previous = s == 0 ? start : segments[s - 1]->point;
            if (segments[s]->kind == PathElement::Kind::CurveTo) {
                // A cubic traversed backward swaps its control points. Any kind other than CurveTo
                // is written back as a line.
                out.curveTo(previous, segments[s]->control2, segments[s]->control1);
            } else {
                out.lineTo(previous);
            }
        }
        if (closed) out.close();
    }
    return out;
}

}  // namespace drawing
