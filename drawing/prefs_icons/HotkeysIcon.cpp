#include <algorithm>
#include <cmath>

#include "drawing/PathShapes.h"
#include "drawing/StatusIconKit.h"
#include "drawing/prefs_icons/PaneIconFraming.h"

// The Hotkeys pane's icon: two key caps overlapping on the diagonal, the
// back one with a capital A, the front one with the command-key symbol. The
// letter is painted before the front cap's face, which hides the part of it
// that lies on the front cap.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::PathDirection;
using platform::graphics::Point;
using namespace drawing::prefs_icons;

namespace {

// Two contours: the letter's outline clockwise, the counter above the
// crossbar anticlockwise (a hole under the non-zero rule).
BezierPath letterA() {
    BezierPath path = drawing::polygon({{43.74, 115.49},
                                        {80.15, 210.29},
                                        {93.67, 210.29},
                                        {132.47, 115.49},
                                        {118.17, 115.49},
                                        {107.12, 144.2},
                                        {67.48, 144.2},
                                        {57.06, 115.49},
                                        {43.74, 115.49}});
    path.moveTo({71.1, 154.42});
    path.lineTo({103.24, 154.42});
    path.lineTo({93.34, 180.68});
    path.curveTo({86.62, 200.33}, {90.33, 188.65}, {88.08, 195.2});
    path.curveTo({81.51, 182.23}, {85.41, 194.25}, {83.71, 188.22});
    path.lineTo({71.1, 154.42});
    path.close();
    return path;
}

// A circular arc on the circle inscribed in `box`, from the current point
// to `end` in `direction`, as `curves` cubic curves of equal turn whose
// handles are tangent to the circle. The arc's ends take the angles of the
// current point and of `end` as seen from the centre.
void appendArcTo(BezierPath& path, platform::graphics::Rect box, Point end, PathDirection direction, int curves) {
    const Point c = box.center();
    const double r = std::min(box.width, box.height) / 2;
    const Point from = path.elements().back().point;
    const double a0 = std::atan2(from.y - c.y, from.x - c.x);
    double sweep = std::atan2(end.y - c.y, end.x - c.x) - a0;
    if (direction == PathDirection::Clockwise) {
        while (sweep > 0) sweep -= 2 * drawing::kPi;
    } else {
        while (sweep < 0) sweep += 2 * drawing::kPi;
    }
    const double step = sweep / curves;
    const double handle = 4.0 / 3.0 * std::tan(step / 4) * r;  // signed: follows the direction
    for (int i = 0; i < curves; ++i) {
        const double a = a0 + step * i, b = a + step;
        const Point p = drawing::pointOnCircle(c, r, a), q = drawing::pointOnCircle(c, r, b);
        const Point c1{p.x - handle * std::sin(a), p.y + handle * std::cos(a)};
        const Point c2{q.x + handle * std::sin(b), q.y - handle * std::cos(b)};
        path.curveTo(i + 1 == curves ? end : q, c1, c2);
    }
}

// Six contours: the centre square and the four loop holes wound
// anticlockwise inside the clockwise outline. Each loop's edge turns 270
// degrees in six curves of 45.
BezierPath commandSymbol() {
    using platform::graphics::Rect;
    constexpr auto CW = PathDirection::Clockwise;
    constexpr auto CCW = PathDirection::CounterClockwise;
    constexpr int kCurvesPerLoop = 6;

    BezierPath path = drawing::polygon({{150.76, 77.2}, {169.9, 77.2}, {169.9, 96.34}, {150.76, 96.34}, {150.76, 77.2}});

    const Rect bottomLeft{110.08, 36.52, 40.68, 40.68}, topLeft{110.08, 96.34, 40.68, 40.68};
    const Rect topRight{169.9, 96.34, 40.67, 40.68}, bottomRight{169.9, 36.52, 40.67, 40.68};
    path.moveTo({150.76, 67.63});
    path.lineTo({150.76, 56.63});
    appendArcTo(path, bottomLeft, {130.19, 77.2}, CW, kCurvesPerLoop);
    path.lineTo({141.19, 77.2});
    path.lineTo({141.19, 96.34});
    path.lineTo({130.19, 96.34});
    appendArcTo(path, topLeft, {150.76, 116.9}, CW, kCurvesPerLoop);
    path.lineTo({150.76, 105.91});
    path.lineTo({169.9, 105.91});
    path.lineTo({169.9, 116.9});
    appendArcTo(path, topRight, {190.46, 96.34}, CW, kCurvesPerLoop);
    path.lineTo({179.47, 96.34});
    path.lineTo({179.47, 77.2});
    path.lineTo({190.46, 77.2});
    appendArcTo(path, bottomRight, {169.9, 56.63}, CW, kCurvesPerLoop);
    path.lineTo({169.9, 67.63});
    path.lineTo({150.76, 67.63});
    path.close();

    struct Hole {
        Rect box;
        Point corner, arcStart, arcEnd;
    };
    const Hole holes[] = {
        {{119.65, 105.91, 21.54, 21.54}, {141.19, 105.91}, {141.19, 116.71}, {130.45, 105.91}},
        {{119.65, 46.09, 21.54, 21.54}, {141.19, 67.63}, {130.45, 67.63}, {141.19, 56.83}},
        {{179.47, 105.91, 21.53, 21.54}, {179.47, 105.91}, {190.27, 105.91}, {179.47, 116.71}},
        {{179.47, 46.09, 21.53, 21.54}, {179.47, 67.63}, {179.47, 56.83}, {190.27, 67.63}},
    };
    for (const Hole& h : holes) {
        path.moveTo(h.corner);
        path.lineTo(h.arcStart);
        appendArcTo(path, h.box, h.arcEnd, CCW, kCurvesPerLoop);
        path.lineTo(h.corner);
        path.close();
    }
    return path;
}

BezierPath rounded(platform::graphics::Rect r, double radius) { return BezierPath::roundedRect(r, radius, radius); }

}  // namespace

void StatusIconKit::drawHotkeysIconWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    paintPaneIcon(ctx, kPaneIconCanvas, frame, resizing, [&ctx](double) {
        const Color rimGrey{0.442, 0.442, 0.442, 1};
        const Color glyphGrey{0.443, 0.443, 0.443, 1};
        const Color faceWhite{0.961, 0.961, 0.961, 1};
        auto fill = [&ctx](const BezierPath& path, Color color) {
            ctx.setFillColor(color);
            ctx.fillPath(path);
        };
        fill(rounded({11.08, 82.12, 150.05, 152.55}, 19.6), rimGrey);
        fill(rounded({15.92, 89.8, 140.45, 140.8}, 16), faceWhite);
        fill(rounded({85.78, 9.03, 150.05, 152.55}, 19.6), rimGrey);
        fill(letterA(), glyphGrey);
        fill(rounded({90.63, 16.65, 140.45, 140.8}, 16), faceWhite);
        fill(commandSymbol(), glyphGrey);
    });
}
