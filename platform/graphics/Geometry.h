#pragma once

#include <cmath>

namespace platform::graphics {

// Design space: points, origin at the bottom-left, y growing upward.

struct Point {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0.0;
    double height = 0.0;

    bool operator==(const Size&) const = default;
};

// A rectangle given by its origin (the bottom-left corner when width and
// height are positive) and its size. Width and height may be negative;
// standardized() answers the same area with a non-negative size.
struct Rect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    constexpr Rect() = default;
    constexpr Rect(double x_, double y_, double width_, double height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Point origin, Size size) : x(origin.x), y(origin.y), width(size.width), height(size.height) {}

    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }

    double minX() const { return std::fmin(x, x + width); }
    double maxX() const { return std::fmax(x, x + width); }
    double minY() const { return std::fmin(y, y + height); }
    double maxY() const { return std::fmax(y, y + height); }
    double midX() const { return x + width * 0.5; }
    double midY() const { return y + height * 0.5; }
    Point center() const { return {midX(), midY()}; }

    Rect standardized() const { return {minX(), minY(), std::fabs(width), std::fabs(height)}; }
    bool isEmpty() const { return !(width != 0.0 && height != 0.0); }
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
    // Smallest rectangle holding both; an empty-size rectangle still counts as a point.
    Rect unionWith(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

// An affine map of the plane, (x, y) -> (a x + c y + tx, b x + d y + ty).
//
// Composition follows the drawing context's convention: translated(),
// scaled(), rotated() and concat on a context prepend the new map, so it
// applies to coordinates before the existing transform does.
struct AffineTransform {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive radians turn counter-clockwise (y up).
    static AffineTransform rotation(double radians);

    // The map that applies *this first and then `then`.
    AffineTransform concatenated(const AffineTransform& then) const;
    // Prepending forms: translation(dx, dy).concatenated(*this), and so on.
    AffineTransform translated(double dx, double dy) const;
    AffineTransform scaled(double sx, double sy) const;
    AffineTransform rotated(double radians) const;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only (no translation).
    Size applyToSize(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // Axis-aligned bounds of the transformed rectangle.
    Rect applyToRect(const Rect& r) const;

    double determinant() const { return a * d - b * c; }
    bool isFinite() const;
    // Finite with a non-zero determinant.
    bool isInvertible() const;
    // The inverse; identity when not invertible.
    AffineTransform inverted() const;
    bool isIdentity() const { return *this == AffineTransform{}; }

    bool operator==(const AffineTransform&) const = default;
};

}  // namespace platform::graphics
