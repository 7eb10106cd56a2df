#pragma once

#include <optional>
#include <vector>

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Geometry.h"

// Organic outlines of the welcome illustrations, built from knots the curve
// passes through with the direction it travels there. Between two knots one
// cubic is drawn whose handles point along those directions; their length
// makes a circular arc where the turn is even, so a few knots give a smooth
// shape.
namespace drawing::welcome {

struct Knot {
    Knot() = default;
    Knot(platform::graphics::Point at_, double heading_, std::optional<double> headingOut_ = {},
         bool lineToNext_ = false)
        : at(at_), heading(heading_), headingOut(headingOut_), lineToNext(lineToNext_) {}

    platform::graphics::Point at;
    // Direction of travel through the knot, degrees counter-clockwise from +x.
    double heading = 0;
    // A corner leaves in a direction of its own.
    std::optional<double> headingOut;
    // The way to the next knot is a straight line.
    bool lineToNext = false;
};

// One closed contour through the knots in order (the last joins the first).
void appendSmoothContour(platform::graphics::BezierPath& path, const std::vector<Knot>& knots);
platform::graphics::BezierPath smoothContour(const std::vector<Knot>& knots);

// The cubic from `from` (leaving along `headingFrom`) to `to` (arriving along
// `headingTo`), appended to a path whose current point is `from`.
void appendSmoothCurve(platform::graphics::BezierPath& path, platform::graphics::Point from, double headingFrom,
                       platform::graphics::Point to, double headingTo);

// The path mirrored about the vertical line x = axis, each contour reversed so
// that it keeps its turning direction.
platform::graphics::BezierPath mirroredAboutX(const platform::graphics::BezierPath& path, double axis);

}  // namespace drawing::welcome
