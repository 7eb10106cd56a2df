#pragma once

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Geometry.h"

// Rectangles with some corners rounded, built as free paths: each rounded
// corner is a quarter ellipse drawn as one cubic curve. The welcome
// illustrations use them where a shape is a rectangle whose corners are not
// all alike (a title bar rounded on top only) or where an outline is traced
// rather than taken from the rounded-rectangle constructor.
namespace drawing::welcome {

enum RoundedCorners : unsigned {
    kBottomLeftCorner = 1,
    kBottomRightCorner = 2,
    kTopRightCorner = 4,
    kTopLeftCorner = 8,
    kTopCorners = kTopLeftCorner | kTopRightCorner,
    kAllCorners = kTopCorners | kBottomLeftCorner | kBottomRightCorner,
};

// One closed counter-clockwise contour around `rect` (positive size), the
// chosen corners rounded with radii rx (along x) and ry (along y).
platform::graphics::BezierPath roundedOutline(platform::graphics::Rect rect, double rx, double ry,
                                              unsigned corners);

// A cubic quarter-circle bridge from `from` to `to` around the corner
// `corner` (the point where the two straight edges would meet).
void appendQuarterTurn(platform::graphics::BezierPath& path, platform::graphics::Point corner,
                       platform::graphics::Point from, platform::graphics::Point to);

}  // namespace drawing::welcome
