#include "drawing/StatusIconKit.h"
#include "drawing/prefs_icons/PaneIconFraming.h"
#include "platform/graphics/BezierPath.h"

// The Sessions pane's toolbar icon: a clock face with a grey rim around a
// dark bezel, a light dial with dark hour marks, the minute hand at twelve,
// the hour hand at four, a red sector for the time gone from twelve to four,
// and a dark hub ring over the hands' inner ends.
//
// Every mark is placed at its own stored position (some sit slightly off
// the circle of the others); the artwork is kept as drawn.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::WindingRule;

namespace {

constexpr double kSixthOfHalfTurn = 0.5235987755982988;  // 30 degrees
constexpr double kCapsuleRadius = 22.35;

BezierPath capsule(Rect r) { return BezierPath::roundedRect(r, kCapsuleRadius, kCapsuleRadius); }

// Outer contour of the rim ring; with `splitThirdCurve` its bottom-left
// quarter is drawn as two curves (the second copy of the ring).
void appendRimOuter(BezierPath& path, bool splitThirdCurve) {
    path.moveTo({512, 1019.72});
    path.curveTo({1019.71, 512}, {792.22, 1019.72}, {1019.71, 792.22});
    path.curveTo({512, 4.28}, {1019.71, 231.78}, {792.22, 4.28});
    if (splitThirdCurve) {
        path.curveTo({48.26, 305.14}, {305.44, 4.28}, {127.52, 127.91});
        path.curveTo({4.28, 512}, {20, 368.33}, {4.28, 438.35});
    } else {
        path.curveTo({4.28, 512}, {231.78, 4.28}, {4.28, 231.78});
    }
    path.curveTo({512, 1019.72}, {4.28, 792.22}, {231.78, 1019.72});
    path.close();
}

BezierPath rimRing(bool splitThirdCurve) {
    BezierPath path;
    appendRimOuter(path, splitThirdCurve);
    path.moveTo({512.09, 1000.94});
    path.curveTo({1001.03, 512}, {781.95, 1000.94}, {1001.03, 781.85});
    path.curveTo({512.09, 23.07}, {1001.03, 242.15}, {781.95, 23.07});
    path.curveTo({23.16, 512}, {242.24, 23.07}, {23.16, 242.15});
    path.curveTo({512.09, 1000.94}, {23.16, 781.85}, {242.24, 1000.94});
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

// From twelve to four o'clock between the hub's edge and the dial's edge.
BezierPath elapsedSector() {
    BezierPath path;
    path.moveTo({512.47, 908.32});
    path.lineTo({512.47, 558.53});
    path.curveTo({556.67, 514.33}, {536.88, 558.53}, {556.67, 538.74});
    path.curveTo({550.71, 492.24}, {556.67, 506.27}, {554.48, 498.74});
    path.lineTo({853.6, 317.37});
    path.curveTo({906.46, 514.33}, {887.2, 375.35}, {906.46, 442.63});
    path.curveTo({512.47, 908.32}, {906.46, 731.57}, {729.72, 908.32});
    path.close();
    return path;
}

BezierPath twoOClockMark() {
    BezierPath path;
    path.moveTo({841.05, 678.23});
    path.lineTo({864.85, 691.97});
    path.curveTo({873.03, 722.5}, {875.54, 698.14}, {879.2, 711.81});
    path.curveTo({842.51, 730.68}, {866.86, 733.18}, {853.19, 736.85});
    path.lineTo({818.7, 716.94});
    path.curveTo({810.52, 686.41}, {808.02, 710.77}, {804.35, 697.1});
    path.curveTo({841.05, 678.23}, {816.71, 675.69}, {830.39, 672.08});
    path.close();
    return path;
}

BezierPath oneOClockMark() {
    BezierPath path;
    path.moveTo({720.64, 874.89});
    path.curveTo({690.11, 866.71}, {709.95, 881.06}, {696.28, 877.4});
    path.lineTo({676.37, 842.91});
    path.curveTo({684.55, 812.38}, {670.2, 832.22}, {673.86, 818.55});
    path.curveTo({715.08, 820.56}, {695.19, 806.24}, {708.88, 809.82});
    path.lineTo({728.82, 844.36});
    path.curveTo({720.64, 874.89}, {734.99, 855.05}, {731.33, 868.72});
    path.close();
    return path;
}

BezierPath eightOClockMark() {
    BezierPath path;
    path.moveTo({183.13, 350.44});
    path.lineTo({159.33, 336.7});
    path.curveTo({151.15, 306.17}, {148.65, 330.53}, {144.98, 316.86});
    path.curveTo({181.68, 297.99}, {157.32, 295.48}, {170.99, 291.82});
    path.lineTo({205.48, 311.73});
    path.curveTo({213.66, 342.26}, {216.17, 317.9}, {219.83, 331.57});
    path.curveTo({183.13, 350.44}, {207.47, 352.98}, {193.79, 356.59});
    path.close();
    return path;
}

BezierPath sevenOClockMark() {
    BezierPath path;
    path.moveTo({303.55, 153.78});
    path.curveTo({334.07, 161.96}, {314.23, 147.61}, {327.9, 151.26});
    path.lineTo({347.81, 185.76});
    path.curveTo({339.63, 216.29}, {353.99, 196.45}, {350.32, 210.12});
    path.curveTo({309.11, 208.11}, {328.99, 222.43}, {315.3, 218.85});
    path.lineTo({295.36, 184.31});
    path.curveTo({303.55, 153.78}, {289.2, 173.62}, {292.86, 159.95});
    path.close();
    return path;
}

BezierPath hourHand() {
    BezierPath path;
    path.moveTo({698.29, 381.24});
    path.lineTo({539.54, 472.89});
    path.curveTo({531.36, 503.42}, {528.85, 479.07}, {525.19, 492.73});
    path.curveTo({561.88, 511.6}, {537.53, 514.11}, {551.2, 517.77});
    path.lineTo({720.63, 419.95});
    path.curveTo({728.81, 389.42}, {731.32, 413.77}, {734.98, 400.11});
    path.curveTo({698.29, 381.24}, {722.63, 378.7}, {708.95, 375.09});
    path.close();
    return path;
}

// Its two circles run in opposite directions, so the inner one stays a hole
// under the non-zero rule.
BezierPath hubRing() {
    BezierPath path;
    path.moveTo({512.47, 447.95});
    path.curveTo({446.08, 514.33}, {475.86, 447.95}, {446.08, 477.72});
    path.curveTo({512.47, 580.71}, {446.08, 550.93}, {475.86, 580.71});
    path.curveTo({578.85, 514.33}, {549.07, 580.71}, {578.85, 550.93});
    path.curveTo({512.47, 447.95}, {578.85, 477.73}, {549.07, 447.95});
    path.close();
    path.moveTo({512.47, 536.01});
    path.curveTo({490.78, 514.33}, {500.51, 536.01}, {490.78, 526.29});
    path.curveTo({512.47, 492.64}, {490.78, 502.37}, {500.51, 492.64});
    path.curveTo({534.16, 514.33}, {524.43, 492.64}, {534.16, 502.37});
    path.curveTo({512.47, 536.01}, {534.15, 526.29}, {524.43, 536.01});
    path.close();
    return path;
}

// A capsule centred on `pivot`, turned by `angle` (radians).
void fillRotatedMark(Context& ctx, Point pivot, double angle, bool upright) {
    drawing::prefs_icons::paintRotatedGroup(ctx, pivot, angle, [&] {
        ctx.fillPath(upright ? capsule({-22.35, -36.1, 44.7, 72.2}) : capsule({-36.1, -22.35, 72.2, 44.7}));
    });
}

void paintSessionsIcon(Context& ctx) {
    const Color dial{0.961, 0.961, 0.961, 1};
    const Color outerDisc{0.843, 0.875, 0.886, 1};
    const Color dark{0.278, 0.278, 0.278, 1};
    const Color sector{0.992, 0.408, 0.455, 1};
    const Color rim{0.722, 0.722, 0.722, 1};

    ctx.setFillColor(outerDisc);
    ctx.fillPath(BezierPath::oval({4.28, 4.28, 1015.44, 1015.44}));
    ctx.setFillColor(rim);
    ctx.fillPath(rimRing(false));
    ctx.setFillColor(dark);
    ctx.fillPath(BezierPath::oval({35.78, 37.25, 949.5, 949.5}));
    ctx.setFillColor(rim);
    ctx.fillPath(rimRing(true));
    ctx.setFillColor(dial);
    ctx.fillPath(BezierPath::oval({119.32, 122.3, 785.37, 785.37}));
    ctx.setFillColor(sector);
    ctx.fillPath(elapsedSector());

    // Hour marks; three and nine o'clock are painted twice, 0.75 apart.
    ctx.setFillColor(dark);
    ctx.fillPath(capsule({490.1, 858.48, 44.7, 72.2}));               // 12
    fillRotatedMark(ctx, {322.35, 839.95}, kSixthOfHalfTurn, true);   // 11
    fillRotatedMark(ctx, {183.15, 718.2}, -kSixthOfHalfTurn, false);  // 10
    ctx.fillPath(capsule({96.1, 492, 72.2, 44.7}));                   // 9
    ctx.fillPath(capsule({856.6, 492, 72.2, 44.7}));                  // 3
    ctx.fillPath(twoOClockMark());
    ctx.fillPath(oneOClockMark());
    ctx.fillPath(capsule({489.35, 97.98, 44.7, 72.2}));                // 6
    fillRotatedMark(ctx, {701.85, 181.35}, kSixthOfHalfTurn, true);    // 5
    fillRotatedMark(ctx, {841.05, 337.95}, -kSixthOfHalfTurn, false);  // 4
    ctx.fillPath(capsule({855.85, 492, 72.2, 44.7}));                  // 3 again
    ctx.fillPath(capsule({95.35, 492, 72.2, 44.7}));                   // 9 again
    ctx.fillPath(eightOClockMark());
    ctx.fillPath(sevenOClockMark());

    ctx.fillPath(capsule({490.1, 536.17, 44.7, 291.45}));  // minute hand
    ctx.fillPath(hourHand());
    ctx.fillPath(hubRing());
}

}  // namespace

void StatusIconKit::drawSessionsIconWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::prefs_icons::paintPaneIcon(ctx, drawing::prefs_icons::kLargePaneIconCanvas, frame, resizing,
                                        [&](double) { paintSessionsIcon(ctx); });
}
