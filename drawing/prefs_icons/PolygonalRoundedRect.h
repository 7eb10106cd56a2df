#pragma once

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Geometry.h"

namespace drawing::prefs_icons {

// A rounded rectangle given by its sides and its corner radius.
struct RoundedOutline {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double radius = 0.0;
};

// Adds one closed contour of straight segments that follows `outline`:
// a move to `start` (a point on the outline), then `segments` lines in
// `direction`, the last of them back to `start`, then a close. Each straight
// side is a single segment; the corner arcs share the remaining segments in
// proportion to their length (at least one per stretch of arc), their
// vertices evenly spaced along each arc. Every vertex but the start is
// rounded to whole hundredths, so it lies within 0.0071 of the outline.
void appendPolygonalRoundedRect(platform::graphics::BezierPath& path, const RoundedOutline& outline,
                                platform::graphics::Point start, platform::graphics::PathDirection direction,
                                int segments);

}  // namespace drawing::prefs_icons
