#include <cmath>

#include "drawing/PathShapes.h"
#include "drawing/Recipes.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"

// A golden tablet with a score bar, a red heart with a soft groove, and the
// two together. The heart and the tablet are each built by one function and
// placed where a drawing wants them.

using platform::graphics::AffineTransform;
using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::GradientDrawing;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::Shadow;
using platform::graphics::WindingRule;

namespace {

constexpr Color kHeartRim{0.937, 0.244, 0.244, 1};
constexpr Color kHeartInner{1, 0.304, 0.304, 1};
constexpr Shadow kGrooveShadow{{0, -15}, 39, {1.0 / 3, 1.0 / 3, 1.0 / 3, 0.49}};

constexpr Color kTabletRim{0.961, 0.82, 0.486, 1};
constexpr Color kTabletDark{0.791, 0.623, 0.23, 1};
constexpr Color kTabletLight{0.999, 0.858, 0.528, 1};
constexpr Color kScoreBar{0.885, 0.765, 0.484, 1};

// A heart, point down, filling the box exactly: each lobe's top, each side's
// widest point and the point are curve ends with level or upright controls.
BezierPath heart(Rect box) {
    auto at = [&](double u, double v) { return Point{box.x + u * box.width, box.y + v * box.height}; };
    BezierPath path;
    path.moveTo(at(0.5, 0));
    path.curveTo(at(0, 0.7), at(0.3, 0.2), at(0, 0.45));
    path.curveTo(at(0.26, 1), at(0, 0.88), at(0.12, 1));
    path.curveTo(at(0.5, 0.8), at(0.38, 1), at(0.47, 0.93));
    path.curveTo(at(0.74, 1), at(0.53, 0.93), at(0.62, 1));
    path.curveTo(at(1, 0.7), at(0.88, 1), at(1, 0.88));
    path.curveTo(at(0.5, 0), at(1, 0.45), at(0.7, 0.2));
    path.close();
    return path;
}

// The heart with its darker rim and the groove down its middle, moved by (dx, dy).
void drawGroovedHeart(Context& ctx, double dx, double dy, double shadowScale) {
    const BezierPath outline = heart({42.59 + dx, 101.18 + dy, 935.81, 818.58});
    ctx.setFillColor(kHeartRim);
    ctx.fillPath(outline);

    ctx.saveGState();
    ctx.beginTransparencyLayer();
    ctx.clipToPath(outline);
    ctx.setFillColor(kHeartInner);
    ctx.fillPath(heart({82.59 + dx, 136.18 + dy, 855.81, 748.58}));
    BezierPath groove = BezierPath::roundedRect({488.35 + dx, -12.05 + dy, 44.3, 1078.24}, 22.15, 22.15);
    groove.setWindingRule(WindingRule::EvenOdd);
    ctx.fillPath(groove);
    drawing::drawInnerShadow(ctx, groove, kGrooveShadow, shadowScale);
    ctx.endTransparencyLayer();
    ctx.restoreGState();
}

// Where the tablet's parts go; the smaller tablet is the larger one scaled.
struct TabletPlacement {
    Rect disc;
    Rect face;
    Point glowCentre;
    double glowRadius;
    Point outerCentre;
    double outerRadius;
    double barLeft;
    double barRight;
    double barThickness;
};

// A bar with round ends whose ink spans barLeft to barRight once tilted 15
// degrees (left end up) about the disc's centre.
BezierPath scoreBar(const TabletPlacement& t) {
    const double tilt = drawing::degrees(15);
    const double r = t.barThickness / 2;
    const double halfSpan = (t.barRight - t.barLeft) / 2;
    // Half the distance between the end caps' centres.
    const double halfReach = (halfSpan - r) / std::cos(tilt);
    const Point centre{(t.barLeft + t.barRight) / 2, t.disc.midY()};
    BezierPath bar = drawing::capsule({-halfReach, 0}, {halfReach, 0}, t.barThickness)
                         .transformed(AffineTransform::rotation(-tilt).concatenated(
                             AffineTransform::translation(centre.x, centre.y)));
    bar.setWindingRule(WindingRule::EvenOdd);
    return bar;
}

void drawTablet(Context& ctx, const TabletPlacement& t) {
    ctx.setFillColor(kTabletRim);
    ctx.fillPath(BezierPath::oval(t.disc));

    ctx.saveGState();
    ctx.clipToPath(BezierPath::oval(t.face));
    const platform::graphics::Gradient glow{
        {{0.01, kTabletDark}, {0.54, kTabletDark.blended(0.5, kTabletLight)}, {1, kTabletLight}}};
    ctx.drawRadialGradient(glow, t.glowCentre, t.glowRadius, t.outerCentre, t.outerRadius,
                           GradientDrawing::extendedBothEnds());
    ctx.restoreGState();

    ctx.setFillColor(kScoreBar);
    ctx.fillPath(scoreBar(t));
}

}  // namespace

void StatusIconKit::drawWelcome05Header2WithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {1024, 1024}, frame, resizing, [&](double) {
        drawTablet(ctx, {{68.44, 59.33, 890.66, 890.66},
                         {126.93, 117.59, 780.04, 780.04},
                         {522.93, 513.58},
                         11.94,
                         {510.98, 501.63},
                         35.83,
                         95.52,
                         933.02,
                         86});
    });
}

void StatusIconKit::drawHeartAloneWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {1024, 1024}, frame, resizing,
                               [&](double shadowScale) { drawGroovedHeart(ctx, 0, 0, shadowScale); });
}

void StatusIconKit::drawHeartPillWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {1100, 1100}, frame, resizing, [&](double shadowScale) {
        drawGroovedHeart(ctx, -27, 39, shadowScale);
        drawTablet(ctx, {{589.44, 140.33, 494.66, 495.66},
                         {621.93, 172.59, 433.04, 434.04},
                         {841.77, 392.92},
                         6.64,
                         {835.13, 386.29},
                         19.92,
                         604.52,
                         1070.02,
                         86 * 0.556});
    });
}
