#include <array>
#include <cmath>
#include <string_view>

#include "drawing/PathShapes.h"
#include "drawing/StatusIconKit.h"
#include "drawing/prefs_icons/PaneIconFraming.h"

// The Appearance pane's icon: the front of a tuxedo on a rounded tile. The
// shirt shows in a V cut out of the jacket, with two buttons and a black bow
// tie; two grey copies of the tie, each turned by about three degrees about
// a point near the knot, show as thin edges below it.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Point;
using platform::graphics::WindingRule;
using namespace drawing::prefs_icons;

namespace {

BezierPath jacket() {
    BezierPath path;
    path.moveTo({204.86, 235.68});
    path.curveTo({231.84, 208.7}, {219.76, 235.67}, {231.84, 223.59});
    path.lineTo({231.84, 38.5});
    path.curveTo({204.86, 11.52}, {231.84, 23.61}, {219.75, 11.52});
    path.lineTo({40.12, 11.52});
    path.curveTo({13.14, 38.5}, {25.23, 11.52}, {13.14, 23.61});
    path.lineTo({13.14, 208.7});
    path.curveTo({37.7, 235.57}, {13.14, 222.78}, {23.94, 234.34});
    path.curveTo({55.31, 159.96}, {30.47, 215.19}, {41.38, 188.59});
    path.curveTo({121.12, 82.48}, {68.15, 131.67}, {93.61, 101.34});
    path.curveTo({185.34, 157.8}, {148.64, 101.34}, {172.5, 129.51});
    path.curveTo({204.51, 235.68}, {199.29, 186.49}, {211.79, 215.29});
    path.lineTo({204.86, 235.68});
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

BezierPath shirt() {
    BezierPath path;
    path.moveTo({204.51, 235.68});
    path.curveTo({187.36, 161.38}, {211.79, 215.29}, {201.31, 190.07});
    path.curveTo({121.12, 82.48}, {174.51, 133.09}, {148.64, 101.34});
    path.curveTo({55.46, 158.62}, {93.61, 101.34}, {68.3, 130.33});
    path.curveTo({37.7, 235.57}, {41.54, 187.25}, {30.47, 215.19});
    path.lineTo({38.74, 235.65});
    path.lineTo({40.12, 235.68});
    path.lineTo({204.51, 235.68});
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

// ---- Bow tie outline -------------------------------------------------------

// The end points of a bow tie's 24 segments, after its start point.
using BowTiePoints = std::array<Point, 25>;

// What each segment after the start is: a Line, a curve of a rounded
// Corner, or a curve of the Knot's arch.
constexpr std::string_view kBowTieSegments = "LLLLLCCCLCCCLLCCCLCCCLKK";

Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator*(double k, Point a) { return {k * a.x, k * a.y}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double length(Point a) { return std::hypot(a.x, a.y); }
Point unit(Point a) { return (1 / length(a)) * a; }

// Direction of travel at b on the circle through a, b and c (the chord a-c
// when the three are in line).
Point tangentThrough(Point a, Point b, Point c) {
    const Point u = c - b, v = a - b;
    return unit(dot(v, v) * u - dot(u, u) * v);
}

// `t` mirrored across the line of `axis`: on a circle, the tangent at one
// end of a chord is the tangent at the other end mirrored across the chord.
Point mirrored(Point t, Point axis) {
    const Point d = unit(axis);
    return 2 * dot(t, d) * d - t;
}

// Curves through pts[0] (the current point) to pts.back(), meeting at the
// inner points along the circle through each point and its neighbours, so
// they join smoothly; the run starts along `startTangent` and ends along
// `endTangent`, with handles a third of each chord long.
void appendSmoothRun(BezierPath& path, const std::vector<Point>& pts, Point startTangent, Point endTangent) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Point a = pts[i], b = pts[i + 1];
        const Point ta = i == 0 ? startTangent : tangentThrough(pts[i - 1], a, b);
        const Point tb = i + 2 == pts.size() ? endTangent : tangentThrough(a, b, pts[i + 2]);
        const double handle = length(b - a) / 3;
        path.curveTo(b, a + handle * ta, b - handle * tb);
    }
}

// One closed contour of ten lines and fourteen curves. A rounded corner
// leaves and joins its straight edges halfway between the edge and its
// first or last chord, so the outline turns there by a few degrees; the
// knot is an arch on the circle through its three points, standing on the
// wings at a clear angle.
BezierPath bowTie(const BowTiePoints& p) {
    BezierPath path;
    path.moveTo(p[0]);
    size_t i = 1;
    while (i < p.size()) {
        const char kind = kBowTieSegments[i - 1];
        if (kind == 'L') {
            path.lineTo(p[i++]);
            continue;
        }
        size_t end = i;
        while (end < p.size() && kBowTieSegments[end - 1] == kind) ++end;
        std::vector<Point> run(p.begin() + static_cast<long>(i) - 1, p.begin() + static_cast<long>(end));
        Point startTangent, endTangent;
        if (kind == 'K') {
            const Point top = tangentThrough(run[0], run[1], run[2]);
            startTangent = mirrored(top, run[1] - run[0]);
            endTangent = mirrored(top, run[2] - run[1]);
        } else {
            const Point edgeIn = run[0] - p[i - 2];
            const Point edgeOut = p[end % p.size()] - run.back();
            startTangent = unit(unit(edgeIn) + unit(run[1] - run[0]));
            endTangent = unit(unit(run.back() - run[run.size() - 2]) + unit(edgeOut));
        }
        appendSmoothRun(path, run, startTangent, endTangent);
        i = end;
    }
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

constexpr BowTiePoints kBlackTie{{
    {130.9, 209.65}, {171.03, 221.59}, {171.84, 221.73}, {172.17, 221.83}, {172.17, 221.74},
    {172.87, 221.7}, {175.24, 220.32}, {176.06, 218.67}, {176.17, 217.74}, {176.01, 178.21},
    {175.58, 176.41}, {172.68, 174.28}, {170.84, 174.4}, {116.62, 191.01}, {78.18, 170.54},
    {76.64, 170.19}, {74.09, 171.85}, {73.83, 172.6}, {66.13, 211.38}, {66.24, 212.96},
    {68.57, 214.92}, {69.36, 214.95}, {114.58, 210.54}, {121.46, 211.45}, {130.9, 209.65},
}};

// The two shades, in the local frames of their rotated groups.
constexpr BowTiePoints kFirstShade{{
    {11.02, 12.3}, {50.44, 23.88}, {51.24, 24.02}, {51.57, 24.11}, {51.56, 24.02},
    {52.25, 23.98}, {54.58, 22.65}, {55.39, 21.04}, {55.49, 20.15}, {55.33, -18.2},
    {54.91, -19.94}, {52.06, -22.01}, {50.25, -21.89}, {-3.01, -5.78}, {-40.78, -25.63},
    {-42.29, -25.97}, {-44.8, -24.36}, {-45.05, -23.63}, {-52.62, 13.98}, {-52.51, 15.51},
    {-50.22, 17.41}, {-49.44, 17.44}, {-5.02, 13.16}, {1.74, 14.04}, {11.02, 12.3},
}};

constexpr BowTiePoints kSecondShade{{
    {11.02, 9.89}, {50.44, 20.75}, {51.24, 20.88}, {51.57, 20.97}, {51.56, 20.88},
    {52.25, 20.84}, {54.58, 19.59}, {55.39, 18.09}, {55.49, 17.25}, {55.33, -18.69},
    {54.91, -20.32}, {52.06, -22.26}, {50.25, -22.15}, {-3.01, -7.05}, {-40.78, -25.65},
    {-42.29, -25.97}, {-44.8, -24.46}, {-45.05, -23.78}, {-52.62, 11.47}, {-52.51, 12.9},
    {-50.22, 14.69}, {-49.44, 14.71}, {-5.02, 10.7}, {1.74, 11.53}, {11.02, 9.89},
}};

}  // namespace

void StatusIconKit::drawAppearanceIconWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    paintPaneIcon(ctx, kPaneIconCanvas, frame, resizing, [&ctx](double) {
        const Color buttonBlack{0, 0, 0, 1};
        const Color rimGrey{0.443, 0.443, 0.443, 1};
        const Color jacketColour{0.1, 0.1, 0.1, 1};
        const Color shirtColour{0.92, 0.92, 0.92, 1};
        const Color tieBlack{0, 0, 0, 1};
        const Color shadeGrey{0.34, 0.34, 0.34, 1};
        auto fill = [&ctx](const BezierPath& path, Color color) {
            ctx.setFillColor(color);
            ctx.fillPath(path);
        };

        fill(BezierPath::roundedRect({13.08, 10.12, 218.95, 227.75}, 27.6, 27.6), rimGrey);
        fill(jacket(), jacketColour);
        fill(shirt(), shirtColour);
        fill(BezierPath::oval({114.6, 153.6, 11.3, 11.3}), buttonBlack);
        fill(BezierPath::oval({114.9, 124, 11.3, 11.3}), buttonBlack);
        paintRotatedGroup(ctx, {120.12, 196.01}, drawing::degrees(-3.17), [&] { fill(bowTie(kFirstShade), shadeGrey); });
        paintRotatedGroup(ctx, {119.12, 197.01}, drawing::degrees(2.97), [&] { fill(bowTie(kSecondShade), shadeGrey); });
        fill(bowTie(kBlackTie), tieBlack);
    });
}
