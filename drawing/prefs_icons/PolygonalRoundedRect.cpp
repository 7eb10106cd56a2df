/*
 * Approximates a rounded rectangle with straight segments that start and end at a given point. The
 * outline becomes eight Pieces, built counter-clockwise; for a clockwise path they are reversed
 * both in order and one by one. The start is projected onto every piece, and the nearest piece
 * wins. The loop from there back to the start is cut into Runs. Sides get one segment each, arc
 * runs share the rest by largest remainder, and each run's vertices fall at even parameter steps.
 */
#include "drawing/prefs_icons/PolygonalRoundedRect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "drawing/PathShapes.h"

using platform::graphics::BezierPath;
using platform::graphics::PathDirection;
using platform::graphics::Point;

namespace drawing::prefs_icons {

namespace {

// A side or a quarter arc of the outline, traversed from t = 0 to t = 1.
struct Piece {
    bool isArc = false;
    Point from, to;        // side
    Point centre;          // arc
    double radius = 0.0;   // arc
    double angle0 = 0.0;   // arc, radians
    double angle1 = 0.0;

    // Arcs interpolate the angle, so equal steps in t are equal steps of arc length.
    Point at(double t) const {
        if (!isArc) return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        return pointOnCircle(centre, radius, angle0 + (angle1 - angle0) * t);
    }
    double length() const {
        return isArc ? std::fabs(angle1 - angle0) * radius : std::hypot(to.x - from.x, to.y - from.y);
    }
    // Parameter of the point of this piece nearest to p.
    double nearestT(Point p) const {
        double t = 0.0;
        if (isArc) {
            double d = std::atan2(p.y - centre.y, p.x - centre.x) - angle0;
            // remainder folds the offset into [-π, π]. For example, on the bottom-left arc (π to
            // 3π/2) a point at atan2 -π/2 gives d = -3π/2, folded to π/2, so t = 1. Dividing by a
            // negative span handles reversed arcs.
            d = std::remainder(d, 2 * kPi);
            t = d / (angle1 - angle0);
        } else {
            double dx = to.x - from.x, dy = to.y - from.y;
            double len2 = dx * dx + dy * dy;
            // A zero-length side maps every point to t = 0; this happens when the radius is half
            // the width, so the outline is a circle.
            t = len2 > 0 ? ((p.x - from.x) * dx + (p.y - from.y) * dy) / len2 : 0.0;
        }
        return std::clamp(t, 0.0, 1.0);
    }
    Piece reversed() const {
        Piece r = *this;
        std::swap(r.from, r.to);
        std::swap(r.angle0, r.angle1);
        return r;
    }
};

// The outline's eight pieces, counter-clockwise from the bottom side.
std::vector<Piece> counterClockwisePieces(const RoundedOutline& o) {
    const double r = o.radius;
    const Point bl{o.minX + r, o.minY + r}, br{o.maxX - r, o.minY + r};
    const Point tr{o.maxX - r, o.maxY - r}, tl{o.minX + r, o.maxY - r};
    auto side = [](Point a, Point b) { return Piece{false, a, b, {}, 0, 0, 0}; };
    // Angles run from +x toward +y, so each piece ends where the next one starts.
    auto arc = [r](Point c, double a0, double a1) { return Piece{true, {}, {}, c, r, a0, a1}; };
    return {
        side({bl.x, o.minY}, {br.x, o.minY}), arc(br, -kPi / 2, 0),
        side({o.maxX, br.y}, {o.maxX, tr.y}), arc(tr, 0, kPi / 2),
        side({tr.x, o.maxY}, {tl.x, o.maxY}), arc(tl, kPi / 2, kPi),
        side({o.minX, tl.y}, {o.minX, bl.y}), arc(bl, kPi, 3 * kPi / 2),
    };
}

struct Run {
    const Piece* piece;
    double t0, t1;
    int segments = 1;
    double length() const { return piece->length() * std::fabs(t1 - t0); }
};

double hundredths(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace

void appendPolygonalRoundedRect(BezierPath& path, const RoundedOutline& outline, Point start,
                                PathDirection direction, int segments) {
    std::vector<Piece> pieces = counterClockwisePieces(outline);
    if (direction == PathDirection::Clockwise) {
        std::reverse(pieces.begin(), pieces.end());
        for (Piece& p : pieces) p = p.reversed();
    }

    // The piece the start lies on, and where on it.
    size_t first = 0;
    double startT = 0.0, best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const double t = pieces[i].nearestT(start);
        const Point q = pieces[i].at(t);
        const double d = std::hypot(q.x - start.x, q.y - start.y);
        // Only a strictly smaller distance replaces best, so a start that lies exactly on a
        // junction goes to the earlier piece.
        if (d < best) {
            best = d;
            first = i;
            startT = t;
        }
    }

    // From the start once round: the rest of its piece, the seven others,
    // and the part of its piece that leads up to the start.
    std::vector<Run> runs;
    const size_t n = pieces.size();
    // Splitting the start's piece at startT makes the walk begin and end at start.
    runs.push_back({&pieces[first], startT, 1.0});
    for (size_t k = 1; k < n; ++k) runs.push_back({&pieces[(first + k) % n], 0.0, 1.0});
    runs.push_back({&pieces[first], 0.0, startT});
    // Dropping empty runs keeps them from taking a segment; these are a circle's zero-length
    // sides, or the empty half of a piece split at its end.
    std::erase_if(runs, [](const Run& r) { return r.length() < 1e-9; });

    // Sides take one segment each; the arcs share the rest by length.
    int sides = 0;
    double arcLength = 0.0;
    for (const Run& r : runs) {
        if (r.piece->isArc) {
            arcLength += r.length();
        } else {
            ++sides;
        }
    }
    const int arcSegments = segments - sides;
    std::vector<std::pair<double, Run*>> remainders;
    int given = 0;
    for (Run& r : runs) {
        if (!r.piece->isArc) continue;
        // Largest remainder: 10 arc segments over three equal arcs give ideals of 3.33 and floors
        // of 3. The spare one goes to the first arc, since stable_sort keeps equal remainders in
        // order.
        double ideal = arcSegments * r.length() / arcLength;
        r.segments = std::max(1, static_cast<int>(std::floor(ideal)));
        given += r.segments;
        remainders.push_back({ideal - std::floor(ideal), &r});
    }
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; given < arcSegments && i < remainders.size(); ++i, ++given) ++remainders[i].second->segments;

    path.moveTo(start);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        for (int k = 1; k <= r.segments; ++k) {
            // The last vertex is start itself, unrounded, so the contour ends exactly on its
            // moveTo point.
            if (i + 1 == runs.size() && k == r.segments) {
                path.lineTo(start);
                break;
            }
            Point p = r.piece->at(r.t0 + (r.t1 - r.t0) * k / r.segments);
            path.lineTo({hundredths(p.x), hundredths(p.y)});
        }
    }
    path.close();
}

}  // namespace drawing::prefs_icons
