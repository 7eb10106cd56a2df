#pragma once

#include <utility>
#include <vector>

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace platform::graphics {

class Context;

struct GradientStop {
    double location = 0.0;  // 0..1 along the gradient
    Color color;

    bool operator==(const GradientStop&) const = default;
};

// Whether a gradient paints beyond its ends: before its start (the first
// colour) and after its end (the last colour).
struct GradientDrawing {
    bool drawsBeforeStart = false;
    bool drawsAfterEnd = false;

    static constexpr GradientDrawing none() { return {false, false}; }
    static constexpr GradientDrawing extendedBothEnds() { return {true, true}; }

    bool operator==(const GradientDrawing&) const = default;
};

// Colour stops, in increasing location. Aggregate: Gradient{{{0, c0}, {1, c1}}}.
struct Gradient {
    std::vector<GradientStop> stops;

    // The colour at a location (stops interpolated in straight components;
    // before the first stop its colour, after the last its colour).
    Color colorAt(double location) const;

    // Paints a linear gradient clipped to the path (by its winding rule),
    // extended at both ends, its axis laid across the path's bounds at the
    // angle (see axisForAngle). The clip does not outlive the call.
    void drawInPath(Context& ctx, const BezierPath& path, double angleDegrees) const;
    void drawInRect(Context& ctx, Rect rect, double angleDegrees) const;

    // The axis of a gradient drawn across `bounds` at an angle in degrees,
    // counter-clockwise from the positive x axis: it runs through the centre
    // of the bounds in the angle's direction, from the line through the
    // trailing corner to the line through the leading corner (both lines
    // perpendicular to the axis), so the gradient covers the whole rectangle.
    // 0 runs from the left edge to the right edge, 90 from bottom to top,
    // -90 from top to bottom, 180 from right to left.
    static std::pair<Point, Point> axisForAngle(Rect bounds, double angleDegrees);

    bool operator==(const Gradient&) const = default;
};

}  // namespace platform::graphics
