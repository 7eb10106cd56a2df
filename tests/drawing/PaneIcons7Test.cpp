/*
 * Draws five toolbar icons from StatusIconKit on a 246-point canvas, together with the prefs_icons
 * framing and screen frame they use, and checks them two ways. A RecordingContext captures the
 * drawing calls, so the tests can check transforms, shadows, rotations, fill colours, path
 * elements and winding rules. Rendered bitmaps at 2 or 4 pixels per point are sampled at design
 * points within a colour tolerance. The Icon table pairs each plain draw function with its framed
 * form, so the framing tests cover all five. The pixel samples pick their icon by matching the
 * table's names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/StatusIconKit.h"
#include "drawing/prefs_icons/PaneIconFraming.h"
#include "drawing/prefs_icons/ScreenFrame.h"
#include "platform/graphics/CairoContext.h"
#include "platform/graphics/RecordingContext.h"
#include "tests/drawing/DrawingTestSupport.h"

// The General, Triggers, Hotkeys, Appearance and Notifications toolbar
// icons and what they share: the framing and its shadow scale, the rotated
// groups, the screen frame and its polygonal rings, and the colours and
// holes at telling points.

using namespace platform::graphics;
using Kind = RecordedCall::Kind;

namespace {

using FramedDraw = void (*)(Context&, Rect, IconResizing);
using PlainDraw = void (*)(Context&);

// The name must match the icon strings in the pixel samples exactly, because samples are chosen by
// string comparison.
struct Icon {
    const char* name;
    PlainDraw draw;
    FramedDraw drawWithFrame;
};

// The order matters: the shadow test takes entries 2, 3 and 4 as Hotkeys, Appearance and
// Notifications.
const Icon kIcons[] = {
    {"General", &StatusIconKit::drawGeneralIcon, &StatusIconKit::drawGeneralIconWithFrame},
    {"Triggers", &StatusIconKit::drawTriggersIcon, &StatusIconKit::drawTriggersIconWithFrame},
    {"Hotkeys", &StatusIconKit::drawHotkeysIcon, &StatusIconKit::drawHotkeysIconWithFrame},
    {"Appearance", &StatusIconKit::drawAppearanceIcon, &StatusIconKit::drawAppearanceIconWithFrame},
    {"Notifications", &StatusIconKit::drawNotificationsIcon, &StatusIconKit::drawNotificationsIconWithFrame},
};

// The design canvas in points. A frame of exactly this size with Fit maps to the identity.
constexpr Size kCanvas{246, 246};
constexpr double kScale = 2;
// Colour tolerance per channel for the pixel samples, which allows for antialiasing and gradient
// rounding.
constexpr double kColourTolerance = 0.012;

// The mean of the three colour channels, ignoring alpha. The shadow checks compare this figure
// between points.
double grey(Color c) { return (c.r + c.g + c.b) / 3; }

// Keeps only the calls that put paint down, dropping state calls such as transforms and colour
// settings. The first and last entries are then the first and last things painted.
std::vector<RecordedCall> paintingCalls(const RecordingContext& ctx) {
    std::vector<RecordedCall> out;
    for (const RecordedCall& c : ctx.calls()) {
        if (c.kind == Kind::FillPath || c.kind == Kind::StrokePath || c.kind == Kind::LinearGradient ||
            c.kind == Kind::RadialGradient || c.kind == Kind::Text) {
            out.push_back(c);
        }
    }
    return out;
}

// ---- Framing ---------------------------------------------------------------

TEST(PaneIcons7Framing, FitsTheCanvasIntoTheFrameAndRestoresTheState) {
    // resizing is held as an integer so that 5, outside the named modes, can be cast to
    // IconResizing. Expected results are the translation and scale the framing puts on top of the
    // caller's transform.
    struct Case {
        Rect frame;
        intptr_t resizing;
        double tx, ty, sx, sy;
    };
    // Worked cases. For a 492 × 246 frame, Fit takes min(2, 1) = 1 and centres (492 − 246) / 2 =
    // 123 in x. Fill takes 2 and moves y by (246 − 492) / 2 = −123. The value 5 behaves like
    // Stretch. Center keeps scale 1 at 10 + (123 − 246) / 2 = −51.5 and 20 − 61.5 = −41.5. An
    // all-zero frame with Fill is drawn at the canvas's own size and place.
    const Case cases[] = {
        {{0, 0, 246, 246}, IconResizingFit, 0, 0, 1, 1},
        {{0, 0, 0, 0}, IconResizingFill, 0, 0, 1, 1},
        {{10, 20, 123, 123}, IconResizingFit, 10, 20, 0.5, 0.5},
        {{0, 0, 492, 246}, IconResizingFit, 123, 0, 1, 1},
        {{0, 0, 492, 246}, IconResizingFill, 0, -123, 2, 2},
        {{0, 0, 492, 246}, IconResizingStretch, 0, 0, 2, 1},
        {{0, 0, 492, 246}, 5, 0, 0, 2, 1},
        {{10, 20, 123, 123}, IconResizingCenter, -51.5, -41.5, 1, 1},
    };
    for (const Icon& icon : kIcons) {
        for (const Case& c : cases) {
            RecordingContext ctx;
            // The caller's translation must stay under the framing and be all that remains
            // afterwards. A save depth of 0 afterwards shows every save the icon made was
            // restored.
            ctx.translate(3, 4);  // the caller's own transform stays underneath
            icon.drawWithFrame(ctx, c.frame, static_cast<IconResizing>(c.resizing));
            auto painted = paintingCalls(ctx);
            ASSERT_FALSE(painted.empty()) << icon.name;
            // The composition order is the caller's translation, then the frame offset, then the
            // scale.
            const AffineTransform expected =
                AffineTransform::identity().translated(3, 4).translated(c.tx, c.ty).scaled(c.sx, c.sy);
            EXPECT_EQ(painted.front().transform, expected) << icon.name << " resizing " << c.resizing;
            EXPECT_EQ(painted.back().transform, expected) << icon.name << " resizing " << c.resizing;
            EXPECT_EQ(ctx.saveDepth(), 0) << icon.name;
            EXPECT_EQ(ctx.currentTransform(), AffineTransform::identity().translated(3, 4)) << icon.name;
        }
    }
}

// k is the smaller of the two scales the framing applies. A 123-point Fit frame gives 0.5. A
// Stretch into 246 × 123 gives min(1, 0.5) = 0.5. A Stretch into 492 × 246 gives min(2, 1) = 1.
// Fill into 492 × 246 scales both axes by 2.
TEST(PaneIcons7Framing, ShadowsAreScaledByTheSmallerFrameRatio) {
    const Color shadowColour = Color::black().withAlpha(0.53);
    struct Case {
        Rect frame;
        IconResizing resizing;
        double k;
    };
    const Case cases[] = {
        {{0, 0, 246, 246}, IconResizingFit, 1},
        {{10, 20, 123, 123}, IconResizingFit, 0.5},
        {{0, 0, 246, 123}, IconResizingStretch, 0.5},
        {{0, 0, 492, 246}, IconResizingStretch, 1},
        {{0, 0, 492, 246}, IconResizingFill, 2},
    };
    for (const Case& c : cases) {
        // At design size the shadow is offset (8, −8), down and to the right in y-up space, with
        // blur 38, and both are multiplied by k. The inner shadow uses opaque black; the drop
        // shadow uses black at alpha 0.53.
        const Shadow inner{{8 * c.k, -8 * c.k}, 38 * c.k, Color::black()};
        const Shadow outer{{8 * c.k, -8 * c.k}, 38 * c.k, shadowColour};

        // General: the well's inner shadow (opaque, under the shadow's own
        // alpha), then the rocker face's drop shadow on that one fill.
        RecordingContext general;
        StatusIconKit::drawGeneralIconWithFrame(general, c.frame, c.resizing);
        auto shadows = general.callsOf(Kind::SetShadow);
        ASSERT_EQ(shadows.size(), 2u);
        EXPECT_EQ(shadows[0].shadow, inner) << "k " << c.k;
        EXPECT_EQ(shadows[1].shadow, outer) << "k " << c.k;
        auto alphas = general.callsOf(Kind::SetAlpha);
        ASSERT_EQ(alphas.size(), 1u);
        EXPECT_EQ(alphas[0].value, 0.53);
        int castingFills = 0;
        // Only top-level fills that carry a visible shadow cast one, and General must have exactly
        // one: the near-white rocker face. Its path bounds are in design points and unchanged by
        // the frame, because the framing lives in the transform.
        for (const RecordedCall& fill : general.callsOf(Kind::FillPath)) {
            if (fill.layerDepth == 0 && fill.shadow.isVisible()) {
                ++castingFills;
                EXPECT_EQ(fill.color, (Color{0.994, 0.994, 0.994, 1}));
                const Rect face = fill.path.bounds();
                EXPECT_NEAR(face.x, 92.1, 1e-9);
                EXPECT_NEAR(face.y, 61.88, 1e-9);
                EXPECT_NEAR(face.width, 65.2, 1e-9);
                EXPECT_NEAR(face.height, 127.05, 1e-9);
            }
        }
        EXPECT_EQ(castingFills, 1);

        // Triggers: the well's inner shadow only.
        RecordingContext triggers;
        StatusIconKit::drawTriggersIconWithFrame(triggers, c.frame, c.resizing);
        shadows = triggers.callsOf(Kind::SetShadow);
        ASSERT_EQ(shadows.size(), 1u);
        EXPECT_EQ(shadows[0].shadow, inner) << "k " << c.k;
    }
    // The other three cast nothing.
    for (const Icon& icon : {kIcons[2], kIcons[3], kIcons[4]}) {
        RecordingContext ctx;
        icon.draw(ctx);
        EXPECT_EQ(ctx.count(Kind::SetShadow), 0u) << icon.name;
    }
}

// Frames with zero width or height, NaN or infinity must record no call at all, not even a save. A
// blue square filled afterwards must then be the only ink, so the icon leaves no clip, transform
// or fill state behind.
TEST(PaneIcons7Framing, UnusableFramesPaintNothingAndLeaveTheContextUsable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Rect frame;
        IconResizing resizing;
    };
    const Case cases[] = {
        {{0, 0, 0, 123}, IconResizingFit},      {{0, 0, 123, 0}, IconResizingStretch},
        {{10, 10, 0, 0}, IconResizingFill},     {{nan, 0, 123, 123}, IconResizingFit},
        {{0, 0, 123, nan}, IconResizingFit},    {{0, 0, inf, inf}, IconResizingStretch},
    };
    for (const Icon& icon : kIcons) {
        for (const Case& c : cases) {
            RecordingContext recorded;
            icon.drawWithFrame(recorded, c.frame, c.resizing);
            EXPECT_TRUE(recorded.calls().empty()) << icon.name;

            Bitmap after = render(kCanvas, kScale, [&](Context& ctx) {
                icon.drawWithFrame(ctx, c.frame, c.resizing);
                ctx.setFillColor({0, 0, 1, 1});
                ctx.fillRect({100, 100, 20, 20});
            });
            // If the icon had left a clip or transform in place, the blue square would be moved or
            // cut and its coverage would differ.
            EXPECT_EQ(coverageRect(after), (Rect{100, 100, 20, 20})) << icon.name;
        }
    }
}

// ---- Rotated groups ---------------------------------------------------------

TEST(PaneIcons7Appearance, ShadesTurnAboutTheirPivotsInsideTheFramingAndTheTieDoesNot) {
    RecordingContext ctx;
    // Stretching into 123 × 61.5 gives scales 0.5 and 0.25, the framing transform expected below.
    StatusIconKit::drawAppearanceIconWithFrame(ctx, {0, 0, 123, 61.5}, IconResizingStretch);
    const AffineTransform framing = AffineTransform::identity().scaled(0.5, 0.25);

    auto rotations = ctx.callsOf(Kind::Rotate);
    ASSERT_EQ(rotations.size(), 2u);
    // The angles are in radians, about −3.17 and +2.97 degrees. They are compared exactly, so any
    // recomputation must produce the same doubles.
    EXPECT_EQ(rotations[0].value, -0.055326937288220246);
    EXPECT_EQ(rotations[1].value, 0.05183627878423159);

    auto fills = ctx.callsOf(Kind::FillPath);
    ASSERT_EQ(fills.size(), 8u);
    // The two shades translate to their own pivots and rotate inside the framing. Every other
    // fill, the tie included, carries the framing alone.
    EXPECT_EQ(fills[5].transform, framing.translated(120.12, 196.01).rotated(-0.055326937288220246));
    EXPECT_EQ(fills[6].transform, framing.translated(119.12, 197.01).rotated(0.05183627878423159));
    for (int i : {0, 1, 2, 3, 4, 7}) EXPECT_EQ(fills[i].transform, framing) << "layer " << i + 1;
    EXPECT_EQ(ctx.saveDepth(), 0);

    // Even-odd on the free paths, non-zero on the tile and the buttons; the
    // three ties have the same 10 lines and 14 curves.
    const WindingRule rules[] = {WindingRule::NonZero, WindingRule::EvenOdd, WindingRule::EvenOdd,
                                 WindingRule::NonZero, WindingRule::NonZero, WindingRule::EvenOdd,
                                 WindingRule::EvenOdd, WindingRule::EvenOdd};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(fills[i].path.windingRule(), rules[i]) << "layer " << i + 1;
    // Fills 5 and 6 are the shades, and fill 7 is the tie itself. All three have the same shape,
    // counted as 10 lines and 14 curves.
    for (int i : {5, 6, 7}) {
        int lines = 0, curves = 0;
        for (const PathElement& e : fills[i].path.elements()) {
            lines += e.kind == PathElement::Kind::LineTo;
            curves += e.kind == PathElement::Kind::CurveTo;
        }
        EXPECT_EQ(lines, 10);
        EXPECT_EQ(curves, 14);
    }
}

// The tie's curves join smoothly inside each corner and at the top of the
// knot, and turn against the straight edges only a little at a corner, more
// at the knot's ends.
TEST(PaneIcons7Appearance, TieCurvesJoinSmoothlyAndMeetTheEdgesAtSmallAngles) {
    RecordingContext ctx;
    StatusIconKit::drawAppearanceIcon(ctx);
    // The tie is the last fill. Its 26 elements are a move, 24 segments and a close.
    const BezierPath tie = ctx.callsOf(Kind::FillPath).back().path;
    const auto& e = tie.elements();
    ASSERT_EQ(e.size(), 26u);  // move, 24 segments, close

    // Directions are in degrees. turn folds the difference into the range −180 to 180 before
    // taking its size, so directions of 350 and 10 differ by 20.
    auto direction = [](Point from, Point to) { return std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi; };
    auto turn = [](double a, double b) { return std::fabs(std::remainder(b - a, 360.0)); };
    // Direction leaving and arriving at each segment.
    std::vector<double> leave, arrive;
    // leave[k] and arrive[k] describe element k + 1. A curve's end directions come from its
    // control points, and a line leaves and arrives in one direction.
    for (size_t i = 1; i + 1 < e.size(); ++i) {
        Point from = e[i - 1].point;
        if (e[i].kind == PathElement::Kind::CurveTo) {
            leave.push_back(direction(from, e[i].control1));
            arrive.push_back(direction(e[i].control2, e[i].point));
        } else {
            leave.push_back(direction(from, e[i].point));
            arrive.push_back(leave.back());
        }
    }
    // Each pass checks the join between segments s + 1 and s + 2. Curve-to-curve joins must be
    // tangent. Curve-to-line joins must turn less than 15 degrees, except at segment 22, the
    // knot's end, which is checked on its own. The closing join from segment 24 back to segment 1
    // lies outside the loop and is checked last.
    for (size_t s = 0; s + 1 < leave.size(); ++s) {
        const bool curveToCurve = e[s + 1].kind == PathElement::Kind::CurveTo && e[s + 2].kind == PathElement::Kind::CurveTo;
        const bool curveAndLine = (e[s + 1].kind == PathElement::Kind::CurveTo) != (e[s + 2].kind == PathElement::Kind::CurveTo);
        const double t = turn(arrive[s], leave[s + 1]);
        if (curveToCurve) {
            EXPECT_LT(t, 1e-6) << "join after segment " << s + 1;
        }
        const bool knotEnd = s + 1 == 22;
        if (curveAndLine && !knotEnd) {
            EXPECT_LT(t, 15) << "join after segment " << s + 1;
        }
    }
    // The knot stands on the wings: about 21 degrees at its left end, 40 at its right.
    EXPECT_NEAR(turn(arrive[21], leave[22]), 21, 2);
    EXPECT_NEAR(turn(arrive[23], leave[0]), 40, 3);
}

// ---- Screen frame -------------------------------------------------------------

TEST(PaneIcons7ScreenFrame, PaintsItsLayersAroundTheTwoSlotsAndNothingElse) {
    // The screen slot fills the screen rectangle in green and the top slot fills a one-point blue
    // square, so the slots' fills can be found among the frame's own. The frame itself may only
    // set fill colours and fill paths. The top marker, drawn with fillRect, is expected to record
    // as a FillPath.
    RecordingContext ctx;
    const Color screenMarker{0, 1, 0, 1}, topMarker{0, 0, 1, 1};
    drawing::prefs_icons::paintScreenFrame(
        ctx,
        [&](Context& c) {
            c.setFillColor(screenMarker);
            c.fillPath(drawing::prefs_icons::screenRectanglePath());
        },
        [&](Context& c) {
            c.setFillColor(topMarker);
            c.fillRect({0, 0, 1, 1});
        });
    for (const RecordedCall& c : ctx.calls()) {
        EXPECT_TRUE(c.kind == Kind::FillPath || c.kind == Kind::SetFillColor) << static_cast<int>(c.kind);
    }
    auto fills = ctx.callsOf(Kind::FillPath);
    const Color bezel{0.197, 0.195, 0.195, 1}, outline{0.443, 0.443, 0.443, 1}, glare{0.335, 0.328, 0.328, 1};
    // The layer order is bezel, outline, screen slot, outline, two glare bands, then the top slot.
    const std::vector<Color> colours = {bezel, outline, screenMarker, outline, glare, glare, topMarker};
    ASSERT_EQ(fills.size(), colours.size());
    for (size_t i = 0; i < colours.size(); ++i) EXPECT_EQ(fills[i].color, colours[i]) << "layer " << i;
    EXPECT_EQ(fills[0].path.windingRule(), WindingRule::NonZero);
    for (size_t i : {1, 3, 4, 5}) EXPECT_EQ(fills[i].path.windingRule(), WindingRule::EvenOdd) << "layer " << i;
}

// Distance from p to the outline of the rounded rectangle.
double distanceToOutline(Point p, Rect r, double radius) {
    // The point is clamped into the rectangle shrunk by the radius. Beyond the straight parts in
    // both x and y it measures to the arc around the clamped centre; otherwise it takes the
    // nearest side line. For rectangle (0, 0, 10, 10) with radius 2 and point (0.5, 0.5), the
    // result is hypot(1.5, 1.5) − 2 ≈ 0.121.
    const double cx = std::clamp(p.x, r.minX() + radius, r.maxX() - radius);
    const double cy = std::clamp(p.y, r.minY() + radius, r.maxY() - radius);
    const bool inCorner = (p.x < r.minX() + radius || p.x > r.maxX() - radius) &&
                          (p.y < r.minY() + radius || p.y > r.maxY() - radius);
    if (inCorner) return std::fabs(std::hypot(p.x - cx, p.y - cy) - radius);
    return std::min({std::fabs(p.x - r.minX()), std::fabs(p.x - r.maxX()), std::fabs(p.y - r.minY()),
                     std::fabs(p.y - r.maxY())});
}

TEST(PaneIcons7ScreenFrame, RingContoursFollowTheirRoundedRectangles) {
    RecordingContext ctx;
    // With both slots empty, five fills remain. Fills 1 and 2 are the bezel outline and screen
    // outline rings, each with an outer contour running clockwise and an inner one
    // counterclockwise.
    drawing::prefs_icons::paintScreenFrame(ctx, nullptr, nullptr);
    auto fills = ctx.callsOf(Kind::FillPath);
    ASSERT_EQ(fills.size(), 5u);

    struct Contour {
        int fill;  // which layer's path
        int index; // contour within it
        Rect sides;
        double radius;
        Point start;
        bool clockwise;
        int segments;
    };
    // Sides are given as x, y, width, height. The outer bezel ring spans 14.14 to 221.74 in x, the
    // same box the bare-frame test measures.
    const Contour contours[] = {
        {1, 0, {14.14, 12.12, 207.6, 210.06}, 19.2, {202.67, 222.18}, true, 864},
        {1, 1, {17.14, 15.12, 201.6, 204.06}, 16.2, {33.34, 219.18}, false, 879},
        {2, 0, {30, 28, 177, 178.98}, 9.1, {198, 206.98}, true, 868},
        {2, 1, {30.99, 28.99, 175.02, 176.99}, 8.1, {39.06, 205.98}, false, 868},
    };
    for (const Contour& c : contours) {
        SCOPED_TRACE("layer " + std::to_string(c.fill) + " contour " + std::to_string(c.index));
        std::vector<std::vector<PathElement>> split;
        // Contours are split at each MoveTo. Each must consist only of LineTo steps, end on its
        // own start and then close.
        for (const PathElement& e : fills[c.fill].path.elements()) {
            if (e.kind == PathElement::Kind::MoveTo) split.emplace_back();
            split.back().push_back(e);
        }
        ASSERT_EQ(split.size(), 2u);
        const auto& els = split[c.index];
        ASSERT_EQ(els.size(), static_cast<size_t>(c.segments) + 2);
        EXPECT_EQ(els.front().point, c.start);
        EXPECT_EQ(els[els.size() - 2].point, c.start);
        EXPECT_EQ(els.back().kind, PathElement::Kind::Close);

        double area = 0, longest = 0, worst = 0;
        int sides = 0;
        int perCorner[4] = {0, 0, 0, 0};
        for (size_t i = 1; i + 1 < els.size(); ++i) {
            ASSERT_EQ(els[i].kind, PathElement::Kind::LineTo);
            const Point a = els[i - 1].point, b = els[i].point;
            // The shoelace sum is twice the signed area, and a negative sum means clockwise in
            // y-up coordinates.
            area += a.x * b.y - b.x * a.y;
            worst = std::max(worst, distanceToOutline(b, c.sides, c.radius));
            // Every vertex lies on a 0.01-point grid.
            EXPECT_EQ(b.x, std::round(b.x * 100) / 100);
            EXPECT_EQ(b.y, std::round(b.y * 100) / 100);
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            // Segments longer than one point are the four straight sides. The shorter ones are arc
            // chords, sorted into corners by their midpoint's side of the centre: bit 0 for right,
            // bit 1 for top.
            if (len > 1) {
                ++sides;
                continue;
            }
            longest = std::max(longest, len);
            const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
            ++perCorner[(mid.x > c.sides.midX() ? 1 : 0) + (mid.y > c.sides.midY() ? 2 : 0)];
        }
        EXPECT_EQ(area < 0, c.clockwise);
        EXPECT_EQ(sides, 4);
        // Chords are at most 0.37 long, vertices lie within 0.02 of the ideal outline, and each
        // corner has 208 to 222 chords. For example, 864 segments minus 4 sides leaves 860 chords,
        // about 215 per corner.
        EXPECT_LE(longest, 0.37);
        EXPECT_LE(worst, 0.02);
        for (int n : perCorner) {
            EXPECT_GE(n, 208);
            EXPECT_LE(n, 222);
        }
    }
}

TEST(PaneIcons7ScreenFrame, BareFrameShowsTheBezelInTheScreenAndStaysWithinItsOutline) {
    const double scale = 4;
    // The bare frame rendered at 4 pixels per point. Its ink box must be the outer ring's, 12.12 +
    // 210.06 = 222.18 at the top, within a quarter point.
    Bitmap bare =
        render(kCanvas, scale, [](Context& ctx) { drawing::prefs_icons::paintScreenFrame(ctx, nullptr, nullptr); });
    auto box = coverageRect(bare);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->minX(), 14.14, 0.25);
    EXPECT_NEAR(box->maxX(), 221.74, 0.25);
    EXPECT_NEAR(box->minY(), 12.12, 0.25);
    EXPECT_NEAR(box->maxY(), 222.18, 0.25);
    const Color bezel{0.197, 0.195, 0.195, 1};
    // With no screen slot, the bezel colour shows at the centre and near the inner corners.
    for (Point p : {Point{118, 118}, Point{35, 35}, Point{200, 200}, Point{31.5, 100}}) {
        EXPECT_TRUE(near(colorAtPoint(bare, p), bezel, kColourTolerance))
            << p.x << "," << p.y << " " << describe(colorAtPoint(bare, p));
    }
    // Drawn into half the size, the bezel outline is 1.5 wide.
    Bitmap half = render(kCanvas, scale, [](Context& ctx) {
        // A half-size frame with Fit scales the frame by 0.5. The outline ring is 3 points thick
        // (17.14 − 14.14), so it becomes 1.5 points, 6 pixels at scale 4. The lambda's scale
        // argument is not used.
        drawing::prefs_icons::paintPaneIcon(ctx, kCanvas, {0, 0, 123, 123}, IconResizingFit,
                                            [&](double) { drawing::prefs_icons::paintScreenFrame(ctx, nullptr, nullptr); });
    });
    int outlinePixels = 0;
    for (int x = 0; x < 40; ++x) {
        // Design height 61.5 flips to row (246 − 61.5) × 4 = 738. Pixels 0 to 39 cover the first
        // ten points, which crosses the left outline at 7.07 to 8.57 points.
        const int row = static_cast<int>((246 - 61.5) * scale);  // the middle of the halved picture
        outlinePixels += near(colorAt(half, x, row), {0.443, 0.443, 0.443, 1}, 0.02) ? 1 : 0;
    }
    EXPECT_GE(outlinePixels, 5);  // 1.5 points at 4 pixels a point, edges antialiased
    EXPECT_LE(outlinePixels, 6);
}

// ---- Pixels ----------------------------------------------------------------------

struct Sample {
    // One expected colour at a design point of one icon. what names the part, for the failure
    // message.
    const char* icon;
    Point at;
    Color expected;
    const char* what;
};

TEST(PaneIcons7Pixels, ColoursAndHolesAtTellingPoints) {
    const Color clear = Color::clear();
    // The points sit inside parts and holes away from edges, so the 0.012 tolerance only absorbs
    // gradient and rounding error.
    const Sample samples[] = {
        {"General", {2, 2}, clear, "outside the tile"},
        {"General", {14.2, 120}, {0.442, 0.442, 0.442, 1}, "tile edge"},
        {"General", {30, 200}, {1, 1, 1, 1}, "tile face"},
        {"General", {124.7, 150}, {0.838, 0.83, 0.83, 1}, "rocker shade"},
        {"General", {124.7, 100}, {0.994, 0.994, 0.994, 1}, "rocker face"},
        {"Triggers", {30, 200}, {1, 1, 1, 1}, "tile face"},
        {"Triggers", {90.7, 100}, {0.653, 0.061, 0.061, 1}, "rocker rim"},
        {"Triggers", {100, 100}, {0.843, 0.317, 0.317, 1}, "rocker face"},
        {"Triggers", {100, 170}, {0.738, 0.105, 0.105, 1}, "rocker shade"},
        {"Triggers", {124.69, 156.85}, {0.738, 0.105, 0.105, 1}, "the ring's hole shows the shade"},
        {"Triggers", {124.7, 169.7}, {1, 0.909, 0.909, 1}, "off mark"},
        {"Triggers", {124.8, 94}, {1, 0.957, 0.957, 1}, "on mark"},
        {"Triggers", {168.5, 50}, {1, 1, 1, 1}, "the rocker casts no shadow"},
        {"Hotkeys", {230, 230}, clear, "outside both caps"},
        {"Hotkeys", {20, 20}, clear, "outside both caps"},
        {"Hotkeys", {160.33, 86.77}, {0.961, 0.961, 0.961, 1}, "centre square hole"},
        {"Hotkeys", {128, 119}, {0.961, 0.961, 0.961, 1}, "top-left loop hole"},
        {"Hotkeys", {193, 54}, {0.961, 0.961, 0.961, 1}, "bottom-right loop hole"},
        {"Hotkeys", {146, 86.77}, {0.443, 0.443, 0.443, 1}, "left bar"},
        {"Hotkeys", {112, 56.86}, {0.443, 0.443, 0.443, 1}, "bottom-left loop edge"},
        {"Hotkeys", {87, 170}, {0.961, 0.961, 0.961, 1}, "counter of the A"},
        {"Hotkeys", {54, 125}, {0.443, 0.443, 0.443, 1}, "left leg of the A"},
        {"Hotkeys", {106, 165}, {0.443, 0.443, 0.443, 1}, "right leg above the front cap"},
        {"Hotkeys", {115, 140}, {0.961, 0.961, 0.961, 1}, "right leg hidden by the front face"},
        {"Appearance", {5, 5}, clear, "outside the tile"},
        {"Appearance", {240, 240}, clear, "outside the tile"},
        {"Appearance", {120, 236.8}, {0.443, 0.443, 0.443, 1}, "rim band along the top"},
        {"Appearance", {121.12, 60}, {0.1, 0.1, 0.1, 1}, "jacket below the V"},
        {"Appearance", {121, 100}, {0.92, 0.92, 0.92, 1}, "shirt in the V"},
        {"Appearance", {120.25, 159.25}, {0, 0, 0, 1}, "upper button"},
        {"Appearance", {120.55, 129.65}, {0, 0, 0, 1}, "lower button"},
        {"Appearance", {122, 200}, {0, 0, 0, 1}, "knot"},
        {"Appearance", {150, 179.5}, {0.34, 0.34, 0.34, 1}, "first shade under the right wing"},
        {"Appearance", {150, 176}, {0.92, 0.92, 0.92, 1}, "shirt below the shade"},
        {"Notifications", {2, 2}, clear, "outside the frame"},
        {"Notifications", {23, 100}, {0.197, 0.195, 0.195, 1}, "bezel"},
        {"Notifications", {15.6, 100}, {0.443, 0.443, 0.443, 1}, "bezel outline"},
        {"Notifications", {30.3, 100}, {0.443, 0.443, 0.443, 1}, "screen outline over the screen's left strip"},
        {"Notifications", {31.5, 30.5}, {0.197, 0.195, 0.195, 1}, "no gradient outside the corner arc"},
        {"Notifications", {120, 213}, {0.335, 0.328, 0.328, 1}, "top glare band"},
        {"Notifications", {212.8, 110}, {0.335, 0.328, 0.328, 1}, "right glare band"},
        {"Notifications", {118, 205}, {1, 0.916, 0.736, 1}, "screen top"},
        {"Notifications", {118, 122.8}, {0.993, 0.7835, 0.5765, 1}, "screen middle at 0.47 of the way down"},
        {"Notifications", {118, 29.8}, {0.986, 0.651, 0.417, 1}, "screen bottom"},
        {"Notifications", {189.45, 190.45}, {0.961, 0.271, 0.227, 1}, "badge"},
        {"Notifications", {210, 214}, {0.961, 0.271, 0.227, 1}, "badge over the bezel's corner"},
        {"Notifications", {236.5, 190.45}, {0.961, 0.271, 0.227, 1}, "badge beyond the bezel outline"},
    };
    for (const Icon& icon : kIcons) {
        // Each icon is rendered once at scale 2, and only the samples carrying its name are
        // checked against that bitmap.
        Bitmap bitmap = render(kCanvas, kScale, icon.draw);
        for (const Sample& s : samples) {
            if (std::string(s.icon) != icon.name) continue;
            Color seen = colorAtPoint(bitmap, s.at);
            EXPECT_TRUE(near(seen, s.expected, kColourTolerance))
                << icon.name << " " << s.what << " at " << s.at.x << "," << s.at.y << ": " << describe(seen);
        }
    }
}

// Triggers has only the well's inner shadow. The points just inside the left and top edges must be
// darker by more than 0.05 than the right and bottom ones.
TEST(PaneIcons7Pixels, WellShadowIsDarkestTopLeftAndOnlyGeneralCastsADropShadow) {
    // Triggers casts no drop shadow that could mix in: inside the well, just
    // within its left and right, top and bottom edges.
    Bitmap triggers = render(kCanvas, kScale, &StatusIconKit::drawTriggersIcon);
    EXPECT_LT(grey(colorAtPoint(triggers, {84, 125})) + 0.05, grey(colorAtPoint(triggers, {165.5, 125})));
    EXPECT_LT(grey(colorAtPoint(triggers, {124.7, 197.3})) + 0.05, grey(colorAtPoint(triggers, {124.7, 53.3})));

    // General's face shadow falls to the lower right onto the tile, not to the upper left.
    Bitmap general = render(kCanvas, kScale, &StatusIconKit::drawGeneralIcon);
    // General's drop shadow darkens the lower right point. The Triggers samples show the same
    // point pure white, so the darkening comes from General's face. The upper left point stays
    // near white.
    EXPECT_LT(grey(colorAtPoint(general, {168.5, 50})), 0.96);
    EXPECT_GT(grey(colorAtPoint(general, {80.5, 200})), 0.98);
    EXPECT_LT(grey(colorAtPoint(general, {84, 125})), 0.8) << "the well's inner shadow";
}

// At each height, columns across the screen must match the left column within 0.005, so the
// gradient runs only vertically.
TEST(PaneIcons7Pixels, ScreenGradientChangesOnlyFromTopToBottom) {
    Bitmap bitmap = render(kCanvas, kScale, &StatusIconKit::drawNotificationsIcon);
    for (double y : {40.0, 80.0, 122.8, 160.0, 200.0}) {
        Color left = colorAtPoint(bitmap, {40, y});
        for (double x : {80.0, 120.0, 140.0}) {
            EXPECT_TRUE(near(colorAtPoint(bitmap, {x, y}), left, 0.005)) << x << "," << y;
        }
    }
    // Stretched to half height the gradient still runs over the squashed screen.
    Bitmap squashed = render(kCanvas, kScale, [](Context& ctx) {
        // Stretched to half height, the sample heights roughly halve (122.8 becomes 61.4), with a
        // looser 0.02 tolerance for the squashed rows.
        StatusIconKit::drawNotificationsIconWithFrame(ctx, {0, 0, 246, 123}, IconResizingStretch);
    });
    EXPECT_TRUE(near(colorAtPoint(squashed, {118, 102.8}), {1, 0.916, 0.736, 1}, 0.02));
    EXPECT_TRUE(near(colorAtPoint(squashed, {118, 61.4}), {0.993, 0.7835, 0.5765, 1}, 0.02));
    EXPECT_TRUE(near(colorAtPoint(squashed, {118, 14.8}), {0.986, 0.651, 0.417, 1}, 0.02));
}

}  // namespace
