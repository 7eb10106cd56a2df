#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Geometry.h"

namespace drawing {

// A closed outline given by its key points, each reached by a straight edge
// or by a smooth curve, for artwork traced by hand: only the points and the
// kind of each edge are written down, the curves' control points follow from
// them.
//
// The direction a curve has at a point is, unless given (or set by an exact
// curve that ends there):
//  - where a curve meets a straight edge, the edge's direction, so the two
//    join without a kink;
//  - at a `corner` (between a curve and an edge or between two curves) the
//    curve meets the point at an angle, as a circle through its other end
//    would;
//  - between two curves, the direction from the previous point to the next.
// Each curve is cut like a circular arc between its end directions, so a
// quarter turn between two points comes out as a quarter circle.
class TracedOutline {
public:
    using Point = platform::graphics::Point;

    explicit TracedOutline(Point start);

    TracedOutline& line(Point to);
    TracedOutline& curve(Point to);
    // A curve whose direction at `to` is given (any length; it is normalised).
    TracedOutline& curve(Point to, Point directionAtEnd);
    // A curve given exactly by its control points; the curves next to it
    // take its directions at the shared points.
    TracedOutline& curve(Point to, Point control1, Point control2);
    // Gives the direction at the point last added (the start before any edge).
    TracedOutline& direction(Point direction);
    // Makes the point last added a corner.
    TracedOutline& corner();
    // Makes the closing edge back to the start a curve (it is straight otherwise).
    TracedOutline& curveToStart();

    // Adds the outline as a closed contour.
    void appendTo(platform::graphics::BezierPath& path) const;
    platform::graphics::BezierPath path() const;

private:
    struct Node {
        Point point;
        bool curveIn = false;  // the edge that reaches this point is a curve
        bool corner = false;
        std::optional<Point> direction;
        // Control points of an exact curve reaching this point.
        std::optional<std::pair<Point, Point>> controls;
    };

    // The outline's direction at point i on the edge that leaves it (or that arrives).
    Point directionAt(std::size_t i, bool leaving) const;
    std::vector<Node> nodes_;
    bool closingCurve_ = false;
};

// Adds a curve from the current point `from` to `to` leaving and arriving in
// the given directions, cut like a circular arc between them (the same curve
// TracedOutline makes).
void appendDirectedCurve(platform::graphics::BezierPath& path, platform::graphics::Point from,
                         platform::graphics::Point to, platform::graphics::Point startDirection,
                         platform::graphics::Point endDirection);

// Adds an arc of the ellipse about `centre` with radii `rx`, `ry`, from
// parameter angle `startAngle` to `endAngle` (radians; the point at t is
// centre + (rx cos t, ry sin t)), as cubic curves of at most a quarter turn.
// A line joins the current point to the arc's start.
void appendEllipticalArc(platform::graphics::BezierPath& path, platform::graphics::Point centre, double rx,
                         double ry, double startAngle, double endAngle);

}  // namespace drawing
