#pragma once

#include <initializer_list>
#include <vector>

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Geometry.h"

// Small path builders that the traced artwork shares: arcs, bands, rounded
// polygons and reversed contours (a contour wound against its outline is a
// hole under the non-zero rule).
namespace drawing {

// Short names for the turning senses of the pictures' arcs.
inline constexpr auto kCcw = platform::graphics::PathDirection::CounterClockwise;
inline constexpr auto kCw = platform::graphics::PathDirection::Clockwise;

constexpr double kPi = 3.14159265358979323846;

inline double degrees(double deg) { return deg * kPi / 180.0; }

// Adds a circular arc from `startAngle` to `endAngle` (radians, counter-
// clockwise from the positive x axis), in the given direction, as cubic
// curves of at most a quarter turn. With `startContour` the arc begins a new
// contour, otherwise a line joins the current point to the arc's start
// (left out when the path already ends there).
void appendArc(platform::graphics::BezierPath& path, platform::graphics::Point centre, double radius, double startAngle,
               double endAngle, platform::graphics::PathDirection direction, bool startContour);

// Point at `angle` (radians) on the circle.
platform::graphics::Point pointOnCircle(platform::graphics::Point centre, double radius, double angle);

// The path, filled and clipped by the even-odd rule.
inline platform::graphics::BezierPath evenOdd(platform::graphics::BezierPath path) {
    path.setWindingRule(platform::graphics::WindingRule::EvenOdd);
    return path;
}

// A closed polygon through the points, in the order given.
platform::graphics::BezierPath polygon(std::initializer_list<platform::graphics::Point> points);
void appendPolygon(platform::graphics::BezierPath& path, const std::vector<platform::graphics::Point>& points);

// A closed polygon whose corners are rounded: each corner is cut `cut` units
// along both of its edges and the cut is bridged by a curve pulled toward the
// corner. Every corner gives one line and one curve.
platform::graphics::BezierPath roundedPolygon(const std::vector<platform::graphics::Point>& corners, double cut);
// The same with a cut of its own for each corner; a corner with cut 0 stays sharp.
platform::graphics::BezierPath roundedPolygon(const std::vector<platform::graphics::Point>& corners,
                                              const std::vector<double>& cuts);

// A band of `thickness` along a circular arc with half-round ends, running
// counter-clockwise from `startAngle` to `endAngle` (radians) around `centre`
// at `radius` (the band's centre line); the outline runs in `direction`.
platform::graphics::BezierPath arcBand(platform::graphics::Point centre, double radius, double thickness,
                                       double startAngle, double endAngle, platform::graphics::PathDirection direction);

// A bar with half-round ends from `from` to `to` (the centres of its end
// caps), `thickness` wide, counter-clockwise.
platform::graphics::BezierPath capsule(platform::graphics::Point from, platform::graphics::Point to, double thickness);

// Points along the smooth curve (Catmull-Rom) through `through`, `perSpan`
// samples per span; a closed curve returns to its first point.
std::vector<platform::graphics::Point> smoothLine(const std::vector<platform::graphics::Point>& through, bool closed,
                                                  int perSpan = 12);

// What a round pen of `radius` covers when drawn along the line through
// `samples`, as a fill: a disc at every sample and a quadrilateral along
// every step, all counter-clockwise, so the non-zero rule fills their union
// and the spaces a line closes around stay empty.
void appendPenTrace(platform::graphics::BezierPath& path, const std::vector<platform::graphics::Point>& samples,
                    double radius);

// Every contour of the path traversed backward (settings kept).
platform::graphics::BezierPath reversed(const platform::graphics::BezierPath& path);

}  // namespace drawing
