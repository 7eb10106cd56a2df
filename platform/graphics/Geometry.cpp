/*
 * Out-of-line rectangle and affine transform operations. Transforms compose in row-vector order:
 * concatenated applies the receiver first, and translated, scaled and rotated put the new map in
 * front, as the context's prepend rule needs.
 */
#include "platform/graphics/Geometry.h"

#include <algorithm>

namespace platform::graphics {

// Standardizing first lets negative sizes shrink: {10, 10, -4, 6} insetBy(1, 1) gives {7, 11, 2,
// 4}.
Rect Rect::insetBy(double dx, double dy) const {
    Rect r = standardized();
    return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

Rect Rect::unionWith(const Rect& other) const {
    double x0 = std::min(minX(), other.minX());
    double y0 = std::min(minY(), other.minY());
    double x1 = std::max(maxX(), other.maxX());
    double y1 = std::max(maxY(), other.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::rotation(double radians) {
    double c = std::cos(radians);
    double s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::concatenated(const AffineTransform& t) const {
    // translation(5, 0).concatenated(scaling(2, 2)) has tx = 5 * 2 = 10: the origin goes to (5,
    // 0), then to (10, 0).
    return {a * t.a + b * t.c,
            a * t.b + b * t.d,
            c * t.a + d * t.c,
            c * t.b + d * t.d,
            tx * t.a + ty * t.c + t.tx,
            tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::translated(double dx, double dy) const {
    return translation(dx, dy).concatenated(*this);
}

AffineTransform AffineTransform::scaled(double sx, double sy) const { return scaling(sx, sy).concatenated(*this); }

AffineTransform AffineTransform::rotated(double radians) const { return rotation(radians).concatenated(*this); }

Rect AffineTransform::applyToRect(const Rect& r) const {
    // Every corner is mapped since, under rotation or shear, any one of them can be the extreme.
    Point p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.maxX(), r.maxY()}),
                  apply({r.minX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool AffineTransform::isFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
           std::isfinite(ty);
}

bool AffineTransform::isInvertible() const {
    // Finite entries can still multiply to an infinite determinant, so both are checked.
    double det = determinant();
    return isFinite() && std::isfinite(det) && det != 0.0;
}

AffineTransform AffineTransform::inverted() const {
    // {2, 0, 0, 4, 6, 8} inverts to {0.5, 0, 0, 0.25, -3, -2}, which takes (6, 8) back to (0, 0).
    if (!isInvertible()) return identity();
    double det = determinant();
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

}  // namespace platform::graphics
