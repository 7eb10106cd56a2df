#include <cmath>
#include <vector>

#include "drawing/PathShapes.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Gradient.h"

// A pattern of parallel zig-zag hairlines tinted by a diagonal gradient, in
// two orientations: as laid out, and turned a quarter turn clockwise about
// the pattern's centre.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Gradient;
using platform::graphics::GradientDrawing;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace {

// The square the lines fill; its top 100 points lie above the canvas.
constexpr Rect kSquare{0, 0.06, 600, 600};
constexpr double kLineSpacing = 17.83;
constexpr int kLinesPerSide = 33;
constexpr Point kStepA{71.3, 35.66};
constexpr Point kStepB{35.65, 71.32};
constexpr double kHeavy = 0.64;
constexpr double kLight = 0.32;
// The pattern's centre, about which the turned form is drawn.
constexpr Point kPivot{300, 300.06};

const Gradient& wavesGradient() {
    static const Gradient gradient{{{0, {0.536, 0.804, 0.827, 1}},
                                    {0.05, {0.536, 0.804, 0.827, 1}},
                                    {0.29, {0.268, 0.518, 0.512, 1}},
                                    {0.33, {0.28, 0.48, 0.545, 1}},
                                    {0.41, {0.282, 0.44, 0.601, 1}},
                                    {0.46, {0.37, 0.413, 0.617, 1}},
                                    {0.49, {0.405, 0.4, 0.624, 1}},
                                    {0.53, {0.466, 0.389, 0.613, 1}},
                                    {0.64, {0.608, 0.411, 0.621, 1}},
                                    {0.87, {0.756, 0.436, 0.628, 1}},
                                    {1, {0.756, 0.436, 0.628, 1}}}};
    return gradient;
}

// The zig-zag centre line from a point on the square's left or bottom edge
// to where it leaves the square at the top or the right.
std::vector<Point> zigZag(Point start) {
    std::vector<Point> points{start};
    const double right = kSquare.maxX();
    const double top = kSquare.maxY();
    for (int step = 0;; ++step) {
        Point from = points.back();
        Point delta = step % 2 == 0 ? kStepA : kStepB;
        Point to{from.x + delta.x, from.y + delta.y};
        if (to.x < right && to.y < top) {
            points.push_back(to);
            continue;
        }
        double t = std::fmin((right - from.x) / delta.x, (top - from.y) / delta.y);
        if (t > 0) points.push_back({from.x + delta.x * t, from.y + delta.y * t});
        return points;
    }
}

// The closed outline of a line of the given thickness along the points,
// with mitred bends and square-cut ends.
void appendHairline(BezierPath& path, const std::vector<Point>& points, double thickness) {
    if (points.size() < 2) return;
    const double h = thickness / 2;
    auto normal = [&](size_t i) {  // left normal of segment i
        double dx = points[i + 1].x - points[i].x;
        double dy = points[i + 1].y - points[i].y;
        double length = std::hypot(dx, dy);
        return Point{-dy / length, dx / length};
    };
    std::vector<Point> offsets;
    for (size_t i = 0; i < points.size(); ++i) {
        Point n;
        if (i == 0) {
            n = normal(0);
        } else if (i + 1 == points.size()) {
            n = normal(i - 1);
        } else {
            Point a = normal(i - 1), b = normal(i);
            Point m{a.x + b.x, a.y + b.y};
            double k = 1.0 / (m.x * a.x + m.y * a.y);
            n = {m.x * k, m.y * k};
        }
        offsets.push_back({n.x * h, n.y * h});
    }
    std::vector<Point> outline;
    for (size_t i = 0; i < points.size(); ++i)
        outline.push_back({points[i].x - offsets[i].x, points[i].y - offsets[i].y});
    for (size_t i = points.size(); i-- > 0;)
        outline.push_back({points[i].x + offsets[i].x, points[i].y + offsets[i].y});
    drawing::appendPolygon(path, outline);
}

// All 67 lines as one path, moved by (dx, dy): the middle one from the
// square's corner, the others from points 17.83 apart up its left edge and
// along its bottom edge. Four heavier lines follow every eight lighter ones.
BezierPath wavesPath(double dx, double dy) {
    BezierPath path;
    for (int i = -kLinesPerSide; i <= kLinesPerSide; ++i) {
        Point start =
            i < 0 ? Point{kSquare.x, kSquare.y - i * kLineSpacing} : Point{kSquare.x + i * kLineSpacing, kSquare.y};
        std::vector<Point> line = zigZag(start);
        for (Point& p : line) p = {p.x + dx, p.y + dy};
        bool heavy = (i + kLinesPerSide) % 12 >= 8;
        appendHairline(path, line, heavy ? kHeavy : kLight);
    }
    return path;
}

void paintWaves(Context& ctx, double dx, double dy) {
    ctx.saveGState();
    ctx.clipToPath(wavesPath(dx, dy));
    ctx.drawLinearGradient(wavesGradient(), {249.2 + dx, 350.83 + dy}, {355.13 + dx, 244.9 + dy},
                           GradientDrawing::extendedBothEnds());
    ctx.restoreGState();
}

}  // namespace

void StatusIconKit::drawWavesOverlay01WithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {600, 500}, frame, resizing, [&](double) {
        ctx.saveGState();
        ctx.translate(kPivot.x, kPivot.y);
        ctx.rotate(-drawing::kPi / 2);
        paintWaves(ctx, -kPivot.x, -kPivot.y);
        ctx.restoreGState();
    });
}

void StatusIconKit::drawWavesOverlay02WithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {600, 500}, frame, resizing, [&](double) { paintWaves(ctx, 0, 0); });
}
