/*
 * Records a path as a list of move, line, curve and close elements. It also keeps whether there is
 * a current point and where the open subpath started, so later calls know where they continue.
 * Shape helpers build ovals, rectangles and rounded rectangles from these primitives. bounds,
 * controlPointBounds and transformed read or map the list, and drawing is handed to a Context.
 */
#include "platform/graphics/BezierPath.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Context.h"
#include "platform/graphics/FinitePoint.h"

namespace platform::graphics {
namespace {

// Control-point distance that makes a cubic curve follow a quarter circle.
constexpr double kKappa = 0.5522847498307936;

// Running min/max box that starts inverted so the first point sets it; with no points, rect()
// yields an empty Rect.
struct Extent {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(Point p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Rect rect() const { return x0 > x1 ? Rect{} : Rect{x0, y0, x1 - x0, y1 - y0}; }
};

// Bernstein form of one coordinate of a cubic at t.
double cubicAt(double p0, double p1, double p2, double p3, double t) {
    double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Parameters in (0, 1) where one coordinate of the cubic has a turning point.
int cubicExtremes(double p0, double p1, double p2, double p3, double out[2]) {
    // Derivative / 3: a t^2 + b t + c.
    double a = -p0 + 3 * p1 - 3 * p2 + p3;
    double b = 2 * (p0 - 2 * p1 + p2);
    double c = p1 - p0;
    int n = 0;
    auto keep = [&](double t) {
        if (t > 0 && t < 1) out[n++] = t;
    };
    // A near-zero a leaves a linear derivative with one root, or none if b also vanishes. E.g. 0,
    // 1, 1, 0 gives a = 0, b = -2 and c = 1, so t = 0.5, where cubicAt yields 0.75.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) keep(-c / b);
        return n;
    }
    double disc = b * b - 4 * a * c;
    // No real root means the coordinate is monotonic, so the end points already bound it.
    if (disc < 0) return 0;
    double root = std::sqrt(disc);
    // Up to two roots, kept only strictly inside (0, 1) because the end points are added
    // separately.
    keep((-b + root) / (2 * a));
    keep((-b - root) / (2 * a));
    return n;
}

}  // namespace

void BezierPath::moveTo(Point p) {
    elements_.push_back({PathElement::Kind::MoveTo, p, {}, {}});
    hasCurrentPoint_ = true;
    subpathStart_ = p;
}

void BezierPath::lineTo(Point p) {
    // Without a current point, a line or curve only starts a subpath at its end point, and any
    // control points are dropped.
    if (!hasCurrentPoint_) {
        moveTo(p);
        return;
    }
    elements_.push_back({PathElement::Kind::LineTo, p, {}, {}});
}

void BezierPath::curveTo(Point end, Point control1, Point control2) {
    if (!hasCurrentPoint_) {
        moveTo(end);
        return;
    }
    elements_.push_back({PathElement::Kind::CurveTo, end, control1, control2});
}

void BezierPath::close() {
    if (!hasCurrentPoint_) return;
    // Close carries the subpath start as its point, so readers of the element list see it return
    // there.
    elements_.push_back({PathElement::Kind::Close, subpathStart_, {}, {}});
}

BezierPath BezierPath::oval(Rect r, PathDirection direction) {
    BezierPath path;
    path.appendOval(r, direction);
    return path;
}

BezierPath BezierPath::rect(Rect r) {
    BezierPath path;
    path.appendRect(r);
    return path;
}

BezierPath BezierPath::roundedRect(Rect r, double rx, double ry) {
    BezierPath path;
    path.appendRoundedRect(r, rx, ry);
    return path;
}

void BezierPath::appendPath(const BezierPath& other) {
    if (other.elements_.empty()) return;
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    // Takes over the other path's current point and subpath start, so a following close ends the
    // appended subpath.
    hasCurrentPoint_ = other.hasCurrentPoint_;
    subpathStart_ = other.subpathStart_;
}

void BezierPath::appendOval(Rect r, PathDirection direction) {
    r = r.standardized();
    // Control offsets along each axis are kKappa times the half-size, making each of the four
    // curves approximate a quarter ellipse.
    double kx = r.width * 0.5 * kKappa;
    double ky = r.height * 0.5 * kKappa;
    double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY(), mx = r.midX(), my = r.midY();
    // Both directions start and end at the middle of the maxY edge.
    moveTo({mx, y1});
    if (direction == PathDirection::CounterClockwise) {
        curveTo({x0, my}, {mx - kx, y1}, {x0, my + ky});
        curveTo({mx, y0}, {x0, my - ky}, {mx - kx, y0});
        curveTo({x1, my}, {mx + kx, y0}, {x1, my - ky});
        curveTo({mx, y1}, {x1, my + ky}, {mx + kx, y1});
    } else {
        curveTo({x1, my}, {mx + kx, y1}, {x1, my + ky});
        curveTo({mx, y0}, {x1, my - ky}, {mx + kx, y0});
        curveTo({x0, my}, {mx - kx, y0}, {x0, my - ky});
        curveTo({mx, y1}, {x0, my + ky}, {mx - kx, y1});
    }
    close();
}

void BezierPath::appendRect(Rect r) {
    r = r.standardized();
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    close();
}

void BezierPath::appendRoundedRect(Rect r, double rx, double ry) {
    r = r.standardized();
    // Non-finite radii count as zero, and each radius is clamped to half its side; e.g. a 100 by
    // 40 rect with rx = ry = 30 keeps rx at 30 and gets ry of 20.
    rx = std::clamp(std::isfinite(rx) ? rx : 0.0, 0.0, r.width * 0.5);
    ry = std::clamp(std::isfinite(ry) ? ry : 0.0, 0.0, r.height * 0.5);
    // A zero radius on either axis gives a sharp rectangle.
    if (rx <= 0 || ry <= 0) {
        appendRect(r);
        return;
    }
    double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
    double kx = rx * kKappa, ky = ry * kKappa;
    moveTo({x0 + rx, y0});
    lineTo({x1 - rx, y0});
    curveTo({x1, y0 + ry}, {x1 - rx + kx, y0}, {x1, y0 + ry - ky});
    lineTo({x1, y1 - ry});
    curveTo({x1 - rx, y1}, {x1, y1 - ry + ky}, {x1 - rx + kx, y1});
    lineTo({x0 + rx, y1});
    curveTo({x0, y1 - ry}, {x0 + rx - kx, y1}, {x0, y1 - ry + ky});
    lineTo({x0, y0 + ry});
    curveTo({x0 + rx, y0}, {x0, y0 + ry - ky}, {x0 + rx - kx, y0});
    close();
}

bool BezierPath::isFinite() const {
    return std::all_of(elements_.begin(), elements_.end(), [](const PathElement& e) {
        return graphics::isFinite(e.point) && graphics::isFinite(e.control1) && graphics::isFinite(e.control2);
    });
}

// Tight bounds of the drawn path: end points plus the points where a curve's x or y turns. Control
// points lying outside the curve do not count.
Rect BezierPath::bounds() const {
    Extent extent;
    Point current;
    for (const PathElement& e : elements_) {
        switch (e.kind) {
            case PathElement::Kind::MoveTo:
            case PathElement::Kind::LineTo:
                extent.add(e.point);
                break;
            case PathElement::Kind::CurveTo: {
                extent.add(e.point);
                // Four slots: up to two turning parameters each for x and y.
                double ts[4];
                int n = cubicExtremes(current.x, e.control1.x, e.control2.x, e.point.x, ts);
                n += cubicExtremes(current.y, e.control1.y, e.control2.y, e.point.y, ts + n);
                for (int i = 0; i < n; ++i) {
                    extent.add({cubicAt(current.x, e.control1.x, e.control2.x, e.point.x, ts[i]),
                                cubicAt(current.y, e.control1.y, e.control2.y, e.point.y, ts[i])});
                }
                break;
            }
            case PathElement::Kind::Close:
                break;
        }
        // After a close, current becomes the subpath start, which is where a following curve
        // begins.
        current = e.point;
    }
    return extent.rect();
}

Rect BezierPath::controlPointBounds() const {
    Extent extent;
    for (const PathElement& e : elements_) {
        // Close is skipped because its point repeats the start of its subpath.
        if (e.kind == PathElement::Kind::Close) continue;
        extent.add(e.point);
        if (e.kind == PathElement::Kind::CurveTo) {
            extent.add(e.control1);
            extent.add(e.control2);
        }
    }
    return extent.rect();
}

BezierPath BezierPath::transformed(const AffineTransform& t) const {
    BezierPath out = *this;
    for (PathElement& e : out.elements_) {
        e.point = t.apply(e.point);
        if (e.kind == PathElement::Kind::CurveTo) {
            e.control1 = t.apply(e.control1);
            e.control2 = t.apply(e.control2);
        }
    }
    // Mapped too, so a close added later to the copy returns to the mapped start.
    out.subpathStart_ = t.apply(subpathStart_);
    return out;
}

// Drawing is left to the context; the path only supplies its elements.
void BezierPath::fill(Context& ctx) const { ctx.fillPath(*this); }
void BezierPath::stroke(Context& ctx) const { ctx.strokePath(*this); }
void BezierPath::addClip(Context& ctx) const { ctx.clipToPath(*this); }

}  // namespace platform::graphics
