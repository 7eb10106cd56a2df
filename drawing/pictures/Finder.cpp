/*
 * Paints the file manager icon on a 40 by 38 design canvas that withResizedCanvas fits to the
 * frame. The two halves share the profile edge: leftPart traces the same two curves as rightPart
 * in reverse, so the fills meet with no gap. The light half, the dark half and then the black
 * features are filled in that order, so the features sit on top of both.
 */
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"

// The file manager's face: a rounded square in two blues split by a profile
// line, with two eyes and a smile.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::WindingRule;

namespace {

constexpr Color kBlue{0.106, 0.612, 0.965, 1};
constexpr Color kLightBlue{0.588, 0.863, 0.992, 1};

// The light half, right of the profile, with its outer corners rounded to radius 2. It reaches x
// 38 and y 2 to 36.
BezierPath rightPart() {
    BezierPath path;
    path.moveTo({17, 19});
    path.curveTo({21, 36}, {17, 19}, {17, 28});
    path.lineTo({36, 36});
    path.curveTo({38, 34}, {37.1, 36}, {38, 35.11});
    path.lineTo({38, 4});
    path.curveTo({36, 2}, {38, 2.89}, {37.11, 2});
    path.lineTo({23.5, 2});
    // The profile's lower curve, which leftPart retraces backwards from (22, 19).
    path.curveTo({22, 19}, {21, 10}, {22, 19});
    path.lineTo({17, 19});
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

// The dark half, left of the profile. Its points (21, 36), (17, 19), (22, 19) and (23.5, 2) match
// rightPart's, so the halves tile the square.
BezierPath leftPart() {
    BezierPath path;
    path.moveTo({3.99, 2});
    path.curveTo({2, 4}, {2.9, 2}, {2, 2.9});
    path.lineTo({2, 34});
    path.curveTo({3.99, 36}, {2, 35.11}, {2.89, 36});
    path.lineTo({21, 36});
    path.curveTo({17, 19}, {17, 28}, {17, 19});
    path.lineTo({22, 19});
    path.curveTo({23.5, 2}, {22, 19}, {21, 10});
    path.lineTo({3.99, 2});
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

// An upright capsule two units wide, y 23 to 27, with half-round ends.
void appendEye(BezierPath& path, double left) {
    // For left = 11 the eye spans x 11 to 13, centred on 12.
    const double right = left + 2;
    const double mid = left + 1;
    const double k = 0.55;  // quarter-circle control distance for radius 1
    // The straight sides run between the centres of the two end caps, y 24.01 and 25.99. Each cap
    // bulges by the radius of 1 to reach about 23 and 27.
    path.moveTo({left, 24.01});
    path.lineTo({left, 25.99});
    path.curveTo({mid, 27}, {left, 25.99 + k}, {mid - k, 27});
    path.curveTo({right, 25.99}, {mid + k, 27}, {right, 25.99 + k});
    path.lineTo({right, 24.01});
    path.curveTo({mid, 23}, {right, 24.01 - k}, {mid + k, 23});
    path.curveTo({left, 24.01}, {mid - k, 23}, {left, 24.01 - k});
    path.close();
}

// Two eyes at x 11 and 27, then the smile, all as separate contours of one path.
BezierPath features() {
    BezierPath path;
    appendEye(path, 11);
    appendEye(path, 27);
    // The smile is a closed crescent. It runs along its lower edge from right to left, down to y
    // 8.13 at the middle, turns at the left tip and comes back along the upper edge at 9.5. That
    // makes it about 1.4 units thick at the centre.
    path.moveTo({30.99, 13});
    path.curveTo({19.99, 8.13}, {28.49, 9.75}, {24.24, 8.13});
    path.curveTo({9, 13}, {15.75, 8.13}, {11.5, 9.75});
    path.curveTo({10, 14}, {8.3, 14}, {9.5, 14.7});
    path.curveTo({19.99, 9.5}, {12, 11}, {16, 9.5});
    path.curveTo({29.99, 14}, {23.99, 9.5}, {27.99, 11});
    path.curveTo({30.99, 13}, {30.49, 14.7}, {31.69, 14});
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

}  // namespace

void StatusIconKit::drawFinderWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    // The shapes span x 2 to 38 and y 2 to 36, inside the 40 by 38 canvas.
    drawing::withResizedCanvas(ctx, {40, 38}, frame, resizing, [&](double) {
        ctx.setFillColor(kLightBlue);
        ctx.fillPath(rightPart());
        ctx.setFillColor(kBlue);
        ctx.fillPath(leftPart());
        ctx.setFillColor(Color::black());
        ctx.fillPath(features());
    });
}
