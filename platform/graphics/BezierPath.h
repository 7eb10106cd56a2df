#pragma once

#include <vector>

#include "platform/graphics/Geometry.h"

namespace platform::graphics {

class Context;

enum class WindingRule { NonZero, EvenOdd };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
// Seen with y growing upward.
enum class PathDirection { CounterClockwise, Clockwise };

struct PathElement {
    enum class Kind { MoveTo, LineTo, CurveTo, Close };
    Kind kind = Kind::MoveTo;
    Point point;     // the end point (unused by Close)
    Point control1;  // CurveTo only
    Point control2;  // CurveTo only

    bool operator==(const PathElement&) const = default;
};

// A path of straight and cubic segments in design coordinates, carrying its
// own fill rule and line settings (the context reads them when it fills,
// strokes or clips with the path).
class BezierPath {
public:
    BezierPath() = default;

    void moveTo(Point p);
    // A line or curve with no current point starts a new contour at its end point.
    void lineTo(Point p);
    // Cubic curve from the current point to `end`; the end point comes first,
    // then the two control points.
    void curveTo(Point end, Point control1, Point control2);
    void close();

    // Ellipse inscribed in `r`: four cubic curves starting at the top point,
    // running in the given direction.
    static BezierPath oval(Rect r, PathDirection direction = PathDirection::CounterClockwise);
    // Counter-clockwise from the bottom-left corner.
    static BezierPath rect(Rect r);
    // Counter-clockwise; radii are clamped to half the width and height.
    static BezierPath roundedRect(Rect r, double rx, double ry);

    // Adds the other path's contours (its settings are not taken over).
    void appendPath(const BezierPath& other);
    void appendOval(Rect r, PathDirection direction = PathDirection::CounterClockwise);
    void appendRect(Rect r);
    void appendRoundedRect(Rect r, double rx, double ry);

    const std::vector<PathElement>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    // Whether every coordinate is finite.
    bool isFinite() const;

    // Tight bounds of the drawn outline (curve extremes, not control points);
    // the zero rectangle for an empty path.
    Rect bounds() const;
    // Bounds of every point including control points.
    Rect controlPointBounds() const;

    // The same path with every point mapped (settings kept).
    BezierPath transformed(const AffineTransform& t) const;

    WindingRule windingRule() const { return windingRule_; }
    void setWindingRule(WindingRule rule) { windingRule_ = rule; }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    LineCap lineCap() const { return lineCap_; }
    void setLineCap(LineCap cap) { lineCap_ = cap; }
    LineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(LineJoin join) { lineJoin_ = join; }
    double miterLimit() const { return miterLimit_; }
    void setMiterLimit(double limit) { miterLimit_ = limit; }

    // Conveniences that hand the path to the context.
    void fill(Context& ctx) const;
    void stroke(Context& ctx) const;
    void addClip(Context& ctx) const;

    bool operator==(const BezierPath&) const = default;

private:
    std::vector<PathElement> elements_;
    bool hasCurrentPoint_ = false;
    Point subpathStart_;
    WindingRule windingRule_ = WindingRule::NonZero;
    double lineWidth_ = 1.0;
    LineCap lineCap_ = LineCap::Butt;
    LineJoin lineJoin_ = LineJoin::Miter;
    double miterLimit_ = 10.0;
};

}  // namespace platform::graphics
