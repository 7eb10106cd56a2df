/*
 * Builds rectangle outlines whose chosen corners become quarter-ellipse cubics. roundedOutline
 * walks the four edges counter-clockwise, starting on the bottom edge. At each corner it either
 * draws straight to the corner point, or stops short by rx or ry and hands the corner to
 * appendQuarterTurn. appendQuarterTurn places both control points part way from the curve's ends
 * toward the corner point through towards.
 */
#include "drawing/welcome/RoundedOutlines.h"

using platform::graphics::BezierPath;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace drawing::welcome {

namespace {

// How far along each edge a cubic's control point sits for a quarter circle.
constexpr double kOutlineQuarterPull = 0.5523;

// Moves from `from` toward `corner` by the pull fraction. For example, from (90,0) toward corner
// (100,0) gives (95.523,0).
Point towards(Point from, Point corner) {
    return {from.x + (corner.x - from.x) * kOutlineQuarterPull, from.y + (corner.y - from.y) * kOutlineQuarterPull};
}

}  // namespace

void appendQuarterTurn(BezierPath& path, Point corner, Point from, Point to) {
    // curveTo takes the end point first and then the two controls. Both controls lie on the
    // straight edges, so the curve leaves tangent to the incoming edge and arrives tangent to the
    // outgoing one.
    path.curveTo(to, towards(from, corner), towards(to, corner));
}

BezierPath roundedOutline(Rect rect, double rx, double ry, unsigned corners) {
    // With y up, the bottom edge is minY and the top edge is maxY.
    const double left = rect.minX(), right = rect.maxX(), bottom = rect.minY(), top = rect.maxY();
    // corners is a bitmask of RoundedCorners; bits outside the four corner flags are ignored.
    auto rounded = [&](RoundedCorners c) { return (corners & c) != 0; };
    BezierPath path;

    // Counter-clockwise from the bottom edge's left end.
    path.moveTo({rounded(kBottomLeftCorner) ? left + rx : left, bottom});
    if (rounded(kBottomRightCorner)) {
        path.lineTo({right - rx, bottom});
        // For rect (0,0,100,50), rx 10 and ry 5, this draws a line to (90,0), then a curve to
        // (100,5) with controls (95.523,0) and (100,2.2385).
        appendQuarterTurn(path, {right, bottom}, {right - rx, bottom}, {right, bottom + ry});
    } else {
        path.lineTo({right, bottom});
    }
    if (rounded(kTopRightCorner)) {
        path.lineTo({right, top - ry});
        appendQuarterTurn(path, {right, top}, {right, top - ry}, {right - rx, top});
    } else {
        path.lineTo({right, top});
    }
    if (rounded(kTopLeftCorner)) {
        path.lineTo({left + rx, top});
        appendQuarterTurn(path, {left, top}, {left + rx, top}, {left, top - ry});
    } else {
        path.lineTo({left, top});
    }
    if (rounded(kBottomLeftCorner)) {
        path.lineTo({left, bottom + ry});
        // The last curve ends at (left + rx, bottom), the point the path started from, so close
        // meets the start.
        appendQuarterTurn(path, {left, bottom}, {left, bottom + ry}, {left + rx, bottom});
    } else {
        path.lineTo({left, bottom});
    }
    path.close();
    return path;
}

}  // namespace drawing::welcome
