#include <span>

#include "drawing/StatusIconKit.h"
#include "drawing/prefs_icons/PaneIconFraming.h"
#include "drawing/prefs_icons/PolygonalRoundedRect.h"
#include "platform/graphics/BezierPath.h"

// The Rizor Avude pane's toolbar icon: a hard drive seen from above whose
// platter is an eye. A dark body with a lighter top face; on the face, clipped
// to it inside a transparency layer, a recess holding the eyeball with its
// iris, highlight and pupil, and a read arm reaching from a pivot in the lower
// left corner onto the iris; on the body's front edge a port plate with four
// dots and two connectors with yellow pins.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::LineCap;
using platform::graphics::LineJoin;
using platform::graphics::PathDirection;
using platform::graphics::Rect;
using platform::graphics::WindingRule;

namespace {

// A quarter ellipse drawn as one cubic has its control points this fraction
// of the radius from its ends.
constexpr double kDriveQuarterPull = 0.5519;

constexpr Rect kTopFace{75.6, 126.82, 872.8, 873.95};
constexpr double kTopFaceRadius = 114.2;

BezierPath eyeballShade() {
    BezierPath path;
    path.moveTo({154.62, 585.92});
    path.curveTo({512.18, 264.52}, {170.68, 405.9}, {324.75, 264.52});
    path.curveTo({869.75, 585.92}, {699.61, 264.52}, {853.69, 405.9});
    path.curveTo({871.16, 554.76}, {870.7, 575.66}, {871.16, 565.26});
    path.curveTo({512.18, 202.2}, {871.16, 360.17}, {710.31, 202.2});
    path.curveTo({153.2, 554.76}, {314.06, 202.2}, {153.2, 360.17});
    path.curveTo({154.62, 585.92}, {153.2, 565.26}, {153.67, 575.66});
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

// A long triangle from beyond the face's lower left corner to the iris.
BezierPath readArm() {
    BezierPath path;
    path.moveTo({74.84, -10.87});
    path.lineTo({-56.05, 118.96});
    path.lineTo({420.45, 477.06});
    path.lineTo({74.84, -10.87});
    path.close();
    return path;
}

// The band between an outer and an inner rounded outline, a little off the
// top face's own edge (the face clip trims its outer corners).
BezierPath faceRim() {
    BezierPath path;
    path.moveTo({844.87, 1000.75});
    path.curveTo({948.4, 899.07}, {902.01, 1000.75}, {948.4, 955.19});
    path.lineTo({948.4, 228.48});
    path.curveTo({844.87, 126.8}, {948.4, 172.36}, {902.01, 126.8});
    path.lineTo({179.14, 126.8});
    path.curveTo({75.6, 228.48}, {122, 126.8}, {75.6, 172.36});
    path.lineTo({75.6, 899.07});
    path.curveTo({179.14, 1000.75}, {75.6, 955.19}, {122, 1000.75});
    path.lineTo({844.87, 1000.75});
    path.close();
    path.moveTo({830.71, 985.12});
    path.lineTo({191.64, 985.12});
    path.curveTo({92.26, 887.51}, {136.79, 985.12}, {92.26, 941.38});
    path.lineTo({92.26, 243.79});
    path.curveTo({191.64, 146.18}, {92.26, 189.92}, {136.79, 146.18});
    path.lineTo({830.71, 146.18});
    path.curveTo({930.09, 243.79}, {885.56, 146.18}, {930.09, 189.92});
    path.lineTo({930.09, 887.51});
    path.curveTo({830.71, 985.12}, {930.09, 941.38}, {885.56, 985.12});
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

// The pivot's outline, 11.05 wide inside its edge: two polygons of 1,360
// segments with their vertices on a grid of hundredths, the outer one on the
// pivot's edge (clockwise), the inner one 11.05 inside it (counter-clockwise),
// filled even-odd. A circle is a rounded square whose corner radius is half
// its side.
BezierPath pivotRing() {
    constexpr int kSegments = 1360;
    BezierPath path;
    drawing::prefs_icons::appendPolygonalRoundedRect(path, {108.26, 160.63, 264.33, 316.7, 78.035}, {186.55, 316.7},
                                                     PathDirection::Clockwise, kSegments);
    drawing::prefs_icons::appendPolygonalRoundedRect(path, {119.31, 171.68, 253.28, 305.65, 66.985}, {186.08, 305.65},
                                                     PathDirection::CounterClockwise, kSegments);
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

// One pin: a rounded rectangle with elliptical corners 1.44 wide and 1.03
// high, starting on the top edge at the top-right corner's start and running
// clockwise.
void appendPin(BezierPath& path, double left, double right, double bottom, double top) {
    constexpr double rx = 1.44;
    constexpr double ry = 1.03;
    constexpr double px = rx * kDriveQuarterPull;
    constexpr double py = ry * kDriveQuarterPull;
    path.moveTo({right - rx, top});
    path.curveTo({right, top - ry}, {right - rx + px, top}, {right, top - ry + py});
    path.lineTo({right, bottom + ry});
    path.curveTo({right - rx, bottom}, {right, bottom + ry - py}, {right - rx + px, bottom});
    path.lineTo({left + rx, bottom});
    path.curveTo({left, bottom + ry}, {left + rx - px, bottom}, {left, bottom + ry - py});
    path.lineTo({left, top - ry});
    path.curveTo({left + rx, top}, {left, top - ry + py}, {left + rx - px, top});
    path.lineTo({right - rx, top});
    path.close();
}

struct PinSpan {
    double left;
    double right;
};

// One contour per pin, from the rightmost pin to the leftmost.
BezierPath pins(std::span<const PinSpan> leftToRight, double bottom, double top) {
    BezierPath path;
    for (auto pin = leftToRight.rbegin(); pin != leftToRight.rend(); ++pin) {
        appendPin(path, pin->left, pin->right, bottom, top);
    }
    return path;
}

// The pitch is not regular; these are the pins as placed, left to right.
constexpr PinSpan kLargeConnectorPins[] = {
    {662.1, 667.86},  {670.52, 676.28}, {678.85, 684.61}, {687.54, 693.3},  {695.95, 701.72},
    {704.28, 710.05}, {712.41, 718.17}, {720.82, 726.59}, {729.15, 734.92}, {737.85, 743.61},
    {746.26, 752.03}, {754.59, 760.36}, {762.94, 768.71}, {771.36, 777.12}, {779.69, 785.45},
};
constexpr PinSpan kSmallConnectorPins[] = {
    {555.77, 561.54}, {564.46, 570.23}, {572.88, 578.65}, {581.21, 586.98},
    {589.56, 595.32}, {597.97, 603.74}, {606.3, 612.07},
};

// A thin outline stroke under an even-odd fill of the same contours, so only
// the stroke's outer half shows; the arm and the pins are drawn this way.
void strokeThenFill(Context& ctx, BezierPath outline, Color strokeColor, double lineWidth, Color fillColor) {
    BezierPath stroked = outline;
    stroked.setLineWidth(lineWidth);
    stroked.setMiterLimit(1.5);
    stroked.setLineCap(LineCap::Round);
    stroked.setLineJoin(LineJoin::Round);
    ctx.setStrokeColor(strokeColor);
    ctx.strokePath(stroked);
    outline.setWindingRule(WindingRule::EvenOdd);
    ctx.setFillColor(fillColor);
    ctx.fillPath(outline);
}

void fillOval(Context& ctx, Color color, Rect r) {
    ctx.setFillColor(color);
    ctx.fillPath(BezierPath::oval(r));
}

void fillRoundedRect(Context& ctx, Color color, Rect r, double radius) {
    ctx.setFillColor(color);
    ctx.fillPath(BezierPath::roundedRect(r, radius, radius));
}

void paintRizorAvudeIcon(Context& ctx) {
    const Color pupil{0, 0, 0, 1};
    const Color portDots{0.902, 0.902, 0.902, 1};
    const Color eyeball{1, 1, 1, 1};
    const Color faceGrey{0.443, 0.443, 0.443, 1};
    const Color iris{0.161, 0.639, 0.839, 1};
    const Color driveBody{0.322, 0.322, 0.322, 1};
    const Color irisHighlight{0.518, 0.859, 1, 1};
    const Color pupilShadow{0.114, 0.114, 0.114, 1};
    const Color panelGrey{0.537, 0.537, 0.537, 1};
    const Color armOutline{0.216, 0.216, 0.216, 1};
    const Color arm{0.243, 0.243, 0.243, 1};
    const Color pivotRingColor{0.216, 0.216, 0.216, 1};
    const Color socket{0.149, 0.122, 0, 1};
    const Color connectorEdge{0.173, 0.173, 0.173, 1};
    const Color connectorFace{0.384, 0.384, 0.384, 1};
    const Color pinOutline{1, 0.855, 0, 1};
    const Color pin{1, 0.804, 0, 1};
    const Color eyeballShadeColor{0.856, 0.856, 0.856, 1};

    fillRoundedRect(ctx, driveBody, {75.6, 38.53, 872.8, 962.2}, 103.2);
    fillRoundedRect(ctx, faceGrey, kTopFace, kTopFaceRadius);

    // Everything on the face is clipped to it, inside one layer.
    ctx.saveGState();
    ctx.beginTransparencyLayer();
    ctx.clipToPath(BezierPath::roundedRect(kTopFace, kTopFaceRadius, kTopFaceRadius));
    fillRoundedRect(ctx, panelGrey, {92.23, 40.2, 837.85, 944.95}, 99);
    fillOval(ctx, faceGrey, {133.6, 186.14, 756.8, 743.2});  // platter recess
    fillOval(ctx, eyeball, {152.35, 202.22, 718, 705.1});
    fillOval(ctx, iris, {312.85, 367.12, 389.1, 382.1});
    fillOval(ctx, irisHighlight, {558.45, 577.83, 56.7, 55.7});
    fillOval(ctx, pupilShadow, {433.5, 479.34, 159.5, 156.7});
    ctx.setFillColor(eyeballShadeColor);
    ctx.fillPath(eyeballShade());
    fillOval(ctx, pupil, {432.6, 482.76, 159.2, 157.8});
    strokeThenFill(ctx, readArm(), armOutline, 50.79, arm);
    fillRoundedRect(ctx, panelGrey, {77.95, 126.8, 173.1, 170.6}, 66.8);  // corner pad
    ctx.setFillColor(faceGrey);
    ctx.fillPath(faceRim());
    ctx.endTransparencyLayer();
    ctx.restoreGState();

    fillOval(ctx, arm, {108.26, 160.63, 156.07, 156.07});  // pivot
    ctx.setFillColor(pivotRingColor);
    ctx.fillPath(pivotRing());

    fillRoundedRect(ctx, socket, {534.8, 50.34, 271.9, 35.45}, 8.8);
    fillRoundedRect(ctx, connectorEdge, {645.23, 25.39, 156.55, 46.7}, 11.6);
    fillRoundedRect(ctx, connectorFace, {645.23, 32.84, 156.55, 46.7}, 11.6);
    strokeThenFill(ctx, pins(kLargeConnectorPins, 35.56, 65.04), pinOutline, 0.69, pin);
    fillRoundedRect(ctx, connectorEdge, {541.53, 23.24, 86.85, 46.7}, 11.6);
    fillRoundedRect(ctx, connectorFace, {541.53, 30.64, 86.85, 46.7}, 11.6);
    strokeThenFill(ctx, pins(kSmallConnectorPins, 33.38, 62.86), pinOutline, 0.69, pin);

    fillRoundedRect(ctx, socket, {195.3, 50.34, 97, 35.45}, 8.8);  // port plate
    ctx.setFillColor(portDots);
    for (double x : {203.01, 224.82, 246.54, 268.35}) ctx.fillPath(BezierPath::oval({x, 59.9, 16.26, 16.26}));
}

}  // namespace

void StatusIconKit::drawRizorAvudeIconWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::prefs_icons::paintPaneIcon(ctx, drawing::prefs_icons::kLargePaneIconCanvas, frame, resizing,
                                        [&](double) { paintRizorAvudeIcon(ctx); });
}
