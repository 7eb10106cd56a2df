/*
 * Turns the key points recorded by TracedOutline into a closed Bézier contour. The builder methods
 * only append nodes or set flags on the last one. appendTo walks the nodes in order and emits a
 * line for each straight edge and the given controls for each exact curve. Every other curve takes
 * its end directions from directionAt and its control arms from appendDirectedCurve.
 * appendEllipticalArc is a separate helper for arcs of an ellipse.
 */
#include "drawing/menubar/TracedOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace drawing {

using platform::graphics::BezierPath;
using platform::graphics::Point;

namespace {

Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

// A zero vector stays zero, so two coincident points give no direction, and the matching control
// point falls on its own endpoint.
Point unit(Point v) {
    const double length = std::hypot(v.x, v.y);
    if (length == 0.0) return {0.0, 0.0};
    return {v.x / length, v.y / length};
}

double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// The direction a circular arc from `from` to `to` has at `from`, given its
// direction at `to`: the two are mirror images about the chord.
Point mirroredAboutChord(Point from, Point to, Point directionAtTo) {
    // Reflects directionAtTo about the chord line as 2(d·c)c − d. For example, from (0,0) to (1,0)
    // arriving along (0,1) gives (0,−1), as on the circle of radius 0.5 through both points.
    const Point chord = unit(minus(to, from));
    const double along = dot(chord, directionAtTo);
    return unit({2.0 * along * chord.x - directionAtTo.x, 2.0 * along * chord.y - directionAtTo.y});
}

// Length of the control arms of a cubic that follows a circular arc whose
// end directions differ by `turn` radians, for a chord of length 1.
double armPerChord(double turn) {
    // As the turn goes to 0 the formula tends to 1/3, which is why that value is returned below
    // 1e-6. A quarter turn gives (2/3)·tan(π/8)/sin(π/4) ≈ 0.3905; on a chord of r√2 that is
    // 0.5523r, the usual quarter-circle arm.
    const double limited = std::clamp(turn, 0.0, 3.1);
    if (limited < 1e-6) return 1.0 / 3.0;
    return (2.0 / 3.0) * std::tan(limited / 4.0) / std::sin(limited / 2.0);
}

}  // namespace

void appendDirectedCurve(BezierPath& path, Point from, Point to, Point startDirection, Point endDirection) {
    const Point start = unit(startDirection);
    const Point end = unit(endDirection);
    // The dot is clamped because rounding can push it just past ±1, where acos has no value.
    const double turn = std::acos(std::clamp(dot(start, end), -1.0, 1.0));
    const double arm = std::hypot(to.x - from.x, to.y - from.y) * armPerChord(turn);
    path.curveTo(to, {from.x + start.x * arm, from.y + start.y * arm}, {to.x - end.x * arm, to.y - end.y * arm});
}

void appendEllipticalArc(BezierPath& path, Point centre, double rx, double ry, double startAngle, double endAngle) {
    const auto at = [&](double t) { return Point{centre.x + rx * std::cos(t), centre.y + ry * std::sin(t)}; };
    path.lineTo(at(startAngle));
    const double sweep = endAngle - startAngle;
    // Uses one cubic per quarter turn or less. The 1e-9 keeps a sweep of exactly π/2 from rounding
    // up to two pieces, and a zero sweep still yields one degenerate piece.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / pieces;
    // The controls lie along the derivative (−rx sin t, ry cos t) at each end, scaled by
    // (4/3)·tan(step/4), which is 0.5523 for a step of π/2. A negative sweep makes both step and
    // arm negative, so the controls still point along the direction of travel.
    const double arm = 4.0 / 3.0 * std::tan(step / 4.0);
    for (int i = 0; i < pieces; ++i) {
        const double t0 = startAngle + step * i;
        const double t1 = t0 + step;
        const Point p0 = at(t0);
        const Point p1 = at(t1);
        path.curveTo(p1, {p0.x - arm * rx * std::sin(t0), p0.y + arm * ry * std::cos(t0)},
                     {p1.x + arm * rx * std::sin(t1), p1.y - arm * ry * std::cos(t1)});
    }
}

TracedOutline::TracedOutline(Point start) { nodes_.push_back({start, false, false, std::nullopt, std::nullopt}); }

TracedOutline& TracedOutline::line(Point to) {
    nodes_.push_back({to, false, false, std::nullopt, std::nullopt});
    return *this;
}

TracedOutline& TracedOutline::curve(Point to) {
    nodes_.push_back({to, true, false, std::nullopt, std::nullopt});
    return *this;
}

TracedOutline& TracedOutline::curve(Point to, Point directionAtEnd) {
    nodes_.push_back({to, true, false, unit(directionAtEnd), std::nullopt});
    return *this;
}

TracedOutline& TracedOutline::curve(Point to, Point control1, Point control2) {
    nodes_.push_back({to, true, false, std::nullopt, std::make_pair(control1, control2)});
    return *this;
}

TracedOutline& TracedOutline::direction(Point direction) {
    nodes_.back().direction = unit(direction);
    return *this;
}

TracedOutline& TracedOutline::corner() {
    nodes_.back().corner = true;
    return *this;
}

TracedOutline& TracedOutline::curveToStart() {
    closingCurve_ = true;
    return *this;
}

// Tries its sources in order: an explicit direction, exact controls on the side asked for, the
// corner rule, exact controls on the other side, then the smooth rules. The corner rule recurses
// at most one level, because a neighbour that is itself a corner is answered with a plain chord
// direction.
Point TracedOutline::directionAt(std::size_t i, bool leaving) const {
    const std::size_t n = nodes_.size();
    const Node& node = nodes_[i];
    if (node.direction) return *node.direction;
    const std::size_t previous = (i + n - 1) % n;
    const std::size_t next = (i + 1) % n;
    const Point p = node.point;
    const auto& exactOut = nodes_[next].controls;
    const auto& exactIn = node.controls;
    if (leaving && exactOut) return unit(minus(exactOut->first, p));
    if (!leaving && exactIn) return unit(minus(p, exactIn->second));
    if (node.corner) {
        // Each curve meets a corner as an arc through the curve's other end does.
        const std::size_t otherIndex = leaving ? next : previous;
        const Point other = nodes_[otherIndex].point;
        if (nodes_[otherIndex].corner) return leaving ? unit(minus(other, p)) : unit(minus(p, other));
        return mirroredAboutChord(p, other, directionAt(otherIndex, !leaving));
    }
    if (exactOut) return unit(minus(exactOut->first, p));
    if (exactIn) return unit(minus(p, exactIn->second));
    // Node 0's incoming edge and the last node's outgoing edge are both the closing edge, so they
    // read closingCurve_.
    const bool curveIn = i == 0 ? closingCurve_ : node.curveIn;
    const bool curveOut = next == 0 ? closingCurve_ : nodes_[next].curveIn;
    // Between two curves, the tangent is parallel to the line from the previous point to the next.
    // Beside one straight edge, it copies that edge's direction, so curve and line meet without a
    // kink.
    if (curveIn && curveOut) return unit(minus(nodes_[next].point, nodes_[previous].point));
    if (curveIn) return unit(minus(nodes_[next].point, p));
    return unit(minus(p, nodes_[previous].point));
}

void TracedOutline::appendTo(BezierPath& path) const {
    const std::size_t n = nodes_.size();
    path.moveTo(nodes_[0].point);
    // The final step, where i wraps to 0, is the closing edge. If that edge is straight, the loop
    // stops and close() draws it.
    for (std::size_t step = 1; step <= n; ++step) {
        const std::size_t i = step % n;
        const bool isCurve = i == 0 ? closingCurve_ : nodes_[i].curveIn;
        if (i == 0 && !isCurve) break;
        const Point from = nodes_[step - 1].point;
        const Point to = nodes_[i].point;
        if (!isCurve) {
            path.lineTo(to);
            continue;
        }
        if (nodes_[i].controls) {
            path.curveTo(to, nodes_[i].controls->first, nodes_[i].controls->second);
        } else {
            appendDirectedCurve(path, from, to, directionAt(step - 1, true), directionAt(i, false));
        }
    }
    path.close();
}

BezierPath TracedOutline::path() const {
    BezierPath result;
    appendTo(result);
    return result;
}

}  // namespace drawing
