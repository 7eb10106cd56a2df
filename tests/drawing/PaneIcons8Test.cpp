/*
 * Checks four drawings from the catalogue, the drive, clock and statistics toolbar icons and the
 * screen picture, in two ways. Pixel tests draw through Cairo: colourAt renders one pixel centred
 * on a design point, and coverageRect bounds the ink of a whole rendering. Structure tests run
 * StatusIconKit's draw functions into a RecordingContext and read back its call list, checking the
 * order of save, layer and clip calls, per-call layer depth, stroke settings, rotation centres and
 * the vertices of generated paths. The helpers polygons, signedArea2 and onHundredthsGrid turn a
 * recorded path into contours and test their orientation and rounding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "drawing/DrawingCatalogue.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/CairoContext.h"
#include "platform/graphics/RecordingContext.h"
#include "tests/drawing/DrawingTestSupport.h"

// The Rizor Avude, Sessions and Statistics toolbar icons and the companion
// picture: colours at telling points (holes left by even-odd fills and
// rings, seams between overlapping shapes, hairlines along edges), where
// their ink lies, and the structure of the drive icon's clipped face layer,
// its generated rings and pins, and the clock's rotated marks.

using namespace platform::graphics;
using drawing::DrawingEntry;
using Kind = RecordedCall::Kind;

namespace {

// The colour of one pixel `pixelSize` points wide centred on the design point p.
Color colourAt(const std::string& stem, Point p, double pixelSize) {
    // The third argument sets the points-to-pixel scale, so the single pixel spans pixelSize
    // design points; for example, pixelSize 0.25 draws at scale 4.
    CairoContext ctx(1, 1, 1 / pixelSize);
    // Shifts the drawing so that the pixel's corner sits half a pixel below and left of p, which
    // centres the pixel on p; for p (512, 800) at 0.25 the shift is (-511.875, -799.875).
    ctx.translate(-(p.x - pixelSize / 2), -(p.y - pixelSize / 2));
    // The entry draws at its design size with no frame, so design points map straight to the
    // shifted canvas.
    entry(stem).draw(ctx);
    return colorAt(ctx.bitmap(), 0, 0);
}

// The vertices of each contour of a path of straight segments (the move and
// every line end, the close left out).
std::vector<std::vector<Point>> polygons(const BezierPath& path) {
    std::vector<std::vector<Point>> out;
    for (const PathElement& e : path.elements()) {
        // A MoveTo opens a new contour, and the points that follow are appended to it; curve
        // elements add nothing, so only straight-segment paths give complete polygons.
        if (e.kind == PathElement::Kind::MoveTo) out.emplace_back();
        if (e.kind == PathElement::Kind::MoveTo || e.kind == PathElement::Kind::LineTo) out.back().push_back(e.point);
    }
    return out;
}

// Twice the signed area: positive when the polygon runs counter-clockwise.
double signedArea2(const std::vector<Point>& poly) {
    double sum = 0;
    // The shoelace sum over consecutive pairs, with no wrap from the last vertex to the first, so
    // it is exact only when the contour repeats its first point at the end, as the ring contours
    // do; for the square (0,0), (1,0), (1,1), (0,1), (0,0) the terms are 0, 1, 1, 0, giving 2.
    for (size_t i = 0; i + 1 < poly.size(); ++i) sum += poly[i].x * poly[i + 1].y - poly[i + 1].x * poly[i].y;
    return sum;
}

// True when v has at most two decimals, allowing for binary rounding; 186.55 gives 18655 to within
// 1e-6.
bool onHundredthsGrid(double v) { return std::fabs(v * 100 - std::round(v * 100)) < 1e-6; }

// Expected colour wherever no ink lands; every channel, alpha included, must be near zero.
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kWhite{1, 1, 1, 1};

// Drive icon.
constexpr Color kFaceGrey{0.443, 0.443, 0.443, 1};
constexpr Color kPanelGrey{0.537, 0.537, 0.537, 1};
constexpr Color kArm{0.243, 0.243, 0.243, 1};
constexpr Color kArmOutline{0.216, 0.216, 0.216, 1};
constexpr Color kSocket{0.149, 0.122, 0, 1};
constexpr Color kPin{1, 0.804, 0, 1};
constexpr Color kConnectorFace{0.384, 0.384, 0.384, 1};
// Centre of the drive's pivot, used both for pixel probes and as the reference for the ring's
// vertex distances.
constexpr Point kPivotCentre{186.295, 238.665};

// Clock.
constexpr Color kDial{0.961, 0.961, 0.961, 1};
constexpr Color kDark{0.278, 0.278, 0.278, 1};
constexpr Color kSector{0.992, 0.408, 0.455, 1};
constexpr Color kOuterDisc{0.843, 0.875, 0.886, 1};
constexpr Color kRim{0.722, 0.722, 0.722, 1};

// Companion picture.
constexpr Color kBezel{0.197, 0.195, 0.195, 1};
constexpr Color kOutline{0.443, 0.443, 0.443, 1};
constexpr Color kGlare{0.335, 0.328, 0.328, 1};
constexpr Color kPurple{0.573, 0.298, 0.616, 1};
constexpr Color kBlue{0.161, 0.624, 0.847, 1};
constexpr Color kGreen{0.682, 0.808, 0.412, 1};
constexpr Color kYellow{1, 0.953, 0.31, 1};
constexpr Color kRed{0.831, 0.271, 0.29, 1};
constexpr Color kDarkRed{0.718, 0.255, 0.278, 1};

// A point at `distance` from the screen's lower-left corner along the diagonal.
Point onRainbowDiagonal(double distance) {
    // Each coordinate moves by distance times sqrt2/2, so the point lies exactly `distance` away
    // along the 45-degree line; distance 80 gives about (86.57, 85.57).
    return {30 + distance * std::numbers::sqrt2 / 2, 29 + distance * std::numbers::sqrt2 / 2};
}

TEST(PaneIcons8, ColoursAtTellingPoints) {
    // One probe: the drawing, the design point, the expected colour, a label for failure messages
    // and the probe's pixel width.
    struct Case {
        const char* stem;
        Point at;
        Color expected;
        const char* what;
        // A quarter point by default; the thin features below (pin outlines, hairlines, band
        // edges) use 0.05 down to 0.005, so the single pixel does not also cover the colour next
        // to them.
        double pixelSize = 0.25;
    };
    const Case cases[] = {
        {"RizorAvudeIcon", {512.2, 561.66}, {0, 0, 0, 1}, "pupil"},
        {"RizorAvudeIcon", {586.8, 605.68}, {0.518, 0.859, 1, 1}, "highlight beside the pupil"},
        {"RizorAvudeIcon", {512.18, 230}, {0.856, 0.856, 0.856, 1}, "eyeball shade"},
        {"RizorAvudeIcon", {512, 800}, kWhite, "eyeball"},
        {"RizorAvudeIcon", {140, 560}, kFaceGrey, "platter recess"},
        {"RizorAvudeIcon", {84, 600}, kFaceGrey, "face rim"},
        {"RizorAvudeIcon", {100, 600}, kPanelGrey, "panel inside the rim's hole"},
        {"RizorAvudeIcon", {297.1, 350.2}, kArm, "read arm"},
        {"RizorAvudeIcon", {430.9, 487.8}, kArmOutline, "arm's border beyond its tip"},
        {"RizorAvudeIcon", {40, 100}, kClear, "arm's base, cut off by the face clip"},
        {"RizorAvudeIcon", kPivotCentre, kArm, "pivot inside its ring"},
        {"RizorAvudeIcon", {kPivotCentre.x + 72.5, kPivotCentre.y}, kArmOutline, "pivot ring"},
        {"RizorAvudeIcon", {636, 60}, kSocket, "socket strip between the connectors"},
        {"RizorAvudeIcon", {720, 29}, {0.173, 0.173, 0.173, 1}, "large connector's edge"},
        {"RizorAvudeIcon", {664.98, 50.3}, kPin, "a large connector's pin", 0.05},
        {"RizorAvudeIcon", {669.19, 50.3}, kConnectorFace, "between two pins", 0.05},
        {"RizorAvudeIcon", {668.03, 50.3}, {1, 0.855, 0, 1}, "pin outline outside the fill", 0.05},
        {"RizorAvudeIcon", {558.65, 48.12}, kPin, "a small connector's pin", 0.05},
        {"RizorAvudeIcon", {211.14, 68.03}, {0.902, 0.902, 0.902, 1}, "port dot"},
        {"RizorAvudeIcon", {222, 68.03}, kSocket, "port plate between dots"},

        {"SessionsIcon", {10, 10}, kClear, "corner outside the disc"},
        {"SessionsIcon", {512, 1010}, kRim, "rim ring"},
        {"SessionsIcon", {512, 994}, kOuterDisc, "band between rim and bezel"},
        {"SessionsIcon", {512, 960}, kDark, "bezel"},
        {"SessionsIcon", {512.47, 514.33}, kDial, "hub's hole"},
        {"SessionsIcon", {472.47, 514.33}, kDark, "hub ring"},
        {"SessionsIcon", {700, 700}, kSector, "elapsed sector"},
        {"SessionsIcon", {300, 400}, kDial, "dial after four o'clock"},
        {"SessionsIcon", {630.1, 446.4}, kDark, "hour hand"},
        {"SessionsIcon", {512.45, 700}, kDark, "minute hand"},
        {"SessionsIcon", {307.35, 865.93}, kDark, "eleven o'clock mark along its turned axis"},
        {"SessionsIcon", {348.33, 854.95}, kDial, "beside the eleven o'clock mark"},
        {"SessionsIcon", {867.03, 322.95}, kDark, "four o'clock mark along its turned axis"},
        {"SessionsIcon", {856.05, 363.93}, kSector, "beside the four o'clock mark"},
        {"SessionsIcon", {856.2, 514.35}, kDark, "three o'clock's second copy, 0.75 further in", 0.05},

        {"StatsIcon", {20, 20}, kClear, "margin"},
        {"StatsIcon", {58, 500}, {0.443, 0.443, 0.443, 1}, "border"},
        {"StatsIcon", {100, 100}, {0.957, 0.957, 0.957, 1}, "tile"},
        {"StatsIcon", {237, 500}, {0.106, 0.612, 0.965, 1}, "left bar"},
        {"StatsIcon", {237, 620}, {0.957, 0.957, 0.957, 1}, "above the left bar"},
        {"StatsIcon", {510, 650}, {1, 0.76, 0, 1}, "middle bar"},
        {"StatsIcon", {785, 840}, {0.8, 0.28, 0.72, 1}, "right bar"},

        {"VuvuzodoIcon", onRainbowDiagonal(50), kWhite, "screen inside the rainbow", 0.05},
        {"VuvuzodoIcon", onRainbowDiagonal(80), kRed, "red band", 0.05},
        {"VuvuzodoIcon", onRainbowDiagonal(101.1), kYellow, "yellow band", 0.05},
        {"VuvuzodoIcon", onRainbowDiagonal(122.2), kGreen, "green band", 0.05},
        {"VuvuzodoIcon", onRainbowDiagonal(143.3), kBlue, "blue band", 0.05},
        {"VuvuzodoIcon", onRainbowDiagonal(164.44), kPurple, "purple band", 0.05},
        {"VuvuzodoIcon", onRainbowDiagonal(190), kWhite, "screen beyond the rainbow", 0.05},
        {"VuvuzodoIcon", {35, 108.5}, kDarkRed, "red band's end piece", 0.05},
        {"VuvuzodoIcon", {45, 108.5}, kRed, "red band proper", 0.05},
        {"VuvuzodoIcon", {35, 190}, kPurple, "purple end piece", 0.05},
        {"VuvuzodoIcon", {45, 190}, kPurple, "purple band proper", 0.05},
        {"VuvuzodoIcon", {110, 30}, kRed, "red along the bottom", 0.05},
        {"VuvuzodoIcon", {150, 30}, kGreen, "green along the bottom", 0.05},
        {"VuvuzodoIcon", {31, 203.5}, kBezel, "top-left rounding", 0.05},
        {"VuvuzodoIcon", {204.5, 30}, kBezel, "bottom-right rounding", 0.05},
        {"VuvuzodoIcon", {30.03, 150}, kOutline, "screen outline left of the rainbow", 0.01},
        {"VuvuzodoIcon", {30.5, 150}, kGreen, "rainbow over the screen outline", 0.01},
        {"VuvuzodoIcon", {120, 29.02}, kWhite, "hairline under the bands", 0.01},
        {"VuvuzodoIcon", {141.55, 29.03}, kGreen, "green band's dip", 0.005},
        {"VuvuzodoIcon", {122, 213}, kGlare, "top glare band", 0.05},
        {"VuvuzodoIcon", {212.8, 120}, kGlare, "right glare band", 0.05},
        {"VuvuzodoIcon", {20, 120}, kBezel, "bezel", 0.05},
    };
    for (const Case& c : cases) {
        Color got = colourAt(c.stem, c.at, c.pixelSize);
        // Each probe is compared with a tolerance of 0.01, and the message reports the drawing,
        // the feature's name, the point and the colour seen.
        EXPECT_TRUE(near(got, c.expected, 0.01))
            << c.stem << ", " << c.what << " at (" << c.at.x << ", " << c.at.y << "): " << describe(got);
    }
}

// Renders each drawing at the given scale and compares the four edges of its ink box with the
// expected rectangle, given as origin and size.
TEST(PaneIcons8, InkStaysWithinItsOutline) {
    struct Case {
        const char* stem;
        double scale;
        Rect ink;
    };
    const Case cases[] = {
        // The arm's triangle reaches x -56 and y -11: the face clip cuts it off.
        {"RizorAvudeIcon", 1, {75.6, 23.24, 948.4 - 75.6, 1000.77 - 23.24}},
        {"SessionsIcon", 1, {4.28, 4.28, 1015.44, 1015.44}},
        {"StatsIcon", 1, {49.47, 43.59, 922.65, 940.7}},
        // The bezel outline's outer contour.
        {"VuvuzodoIcon", 4, {14.14, 12.12, 221.74 - 14.14, 222.18 - 12.12}},
    };
    for (const Case& c : cases) {
        auto ink = coverageRect(rendered(c.stem, c.scale));
        ASSERT_TRUE(ink) << c.stem;
        // One device pixel in design units, so the edges may each be off by one pixel; at scale 4
        // that is 0.25 points.
        const double slack = 1 / c.scale;
        EXPECT_NEAR(ink->minX(), c.ink.minX(), slack) << c.stem << ": " << describe(*ink);
        EXPECT_NEAR(ink->minY(), c.ink.minY(), slack) << c.stem << ": " << describe(*ink);
        EXPECT_NEAR(ink->maxX(), c.ink.maxX(), slack) << c.stem << ": " << describe(*ink);
        EXPECT_NEAR(ink->maxY(), c.ink.maxY(), slack) << c.stem << ": " << describe(*ink);
    }
}

// The face's contents are painted into one transparency layer clipped to the
// top face; the pivot, the connectors and the port follow without a clip.
TEST(PaneIcons8, DriveFaceIsOneClippedLayer) {
    // Records the drive icon's calls at design size, with no frame.
    RecordingContext ctx;
    StatusIconKit::drawRizorAvudeIcon(ctx);
    const auto& calls = ctx.calls();
    // Zero depth means every save was matched by a restore.
    EXPECT_EQ(ctx.saveDepth(), 0);

    ASSERT_EQ(ctx.count(Kind::BeginTransparencyLayer), 1u);
    ASSERT_EQ(ctx.count(Kind::ClipToPath), 1u);
    EXPECT_EQ(ctx.count(Kind::ClipToRect), 0u);
    // The counts asserted above make begin and clip unique, while end keeps the index of the last
    // EndTransparencyLayer.
    size_t begin = 0, end = 0, clip = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == Kind::BeginTransparencyLayer) begin = i;
        if (calls[i].kind == Kind::EndTransparencyLayer) end = i;
        if (calls[i].kind == Kind::ClipToPath) clip = i;
    }
    // Expected order: save, begin layer, clip, contents, end layer, restore; the restore then
    // removes the clip, so later shapes are not cut by the face.
    EXPECT_EQ(calls[begin - 1].kind, Kind::SaveGState);
    EXPECT_EQ(clip, begin + 1);
    EXPECT_EQ(calls[end + 1].kind, Kind::RestoreGState);
    // The clip must equal this exact rounded rectangle, compared as a whole path.
    EXPECT_EQ(calls[clip].path, BezierPath::roundedRect({75.6, 126.82, 872.8, 873.95}, 114.2, 114.2));

    // Sorts the fills and strokes into before, inside and after the layer; the boolean adds one or
    // zero to each count.
    int fillsBefore = 0, fillsInside = 0, strokesInside = 0, fillsAfter = 0, strokesAfter = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        bool fill = calls[i].kind == Kind::FillPath, stroke = calls[i].kind == Kind::StrokePath;
        if (i < begin) fillsBefore += fill;
        if (i > begin && i < end) fillsInside += fill, strokesInside += stroke;
        if (i > end) fillsAfter += fill, strokesAfter += stroke;
        if (fill || stroke) {
            // Only calls strictly between begin and end may report layer depth 1; every other fill
            // or stroke must report 0.
            EXPECT_EQ(calls[i].layerDepth, i > begin && i < end ? 1 : 0) << i;
        }
    }
    EXPECT_EQ(fillsBefore, 2);    // body, top face
    EXPECT_EQ(fillsInside, 11);   // panel to rim
    EXPECT_EQ(strokesInside, 1);  // the arm's border
    EXPECT_EQ(fillsAfter, 14);    // pivot, ring, socket, 2 x (edge, face, pins), plate, 4 dots
    EXPECT_EQ(strokesAfter, 2);   // the pins' outlines

    // The arm is stroked round and then filled even-odd over the stroke's inner half.
    auto strokes = ctx.callsOf(Kind::StrokePath);
    // The first recorded stroke is the arm's border, the only stroke inside the layer.
    const BezierPath& arm = strokes[0].path;
    // Exact comparisons: the recorded widths and limits must be these literals, not values
    // computed from them.
    EXPECT_EQ(arm.lineWidth(), 50.79);
    EXPECT_EQ(arm.miterLimit(), 1.5);
    EXPECT_EQ(arm.lineCap(), LineCap::Round);
    EXPECT_EQ(arm.lineJoin(), LineJoin::Round);
    EXPECT_EQ(strokes[1].path.lineWidth(), 0.69);
    EXPECT_EQ(strokes[2].path.lineWidth(), 0.69);
    // Counts even-odd fills across the whole call list, inside and outside the layer.
    size_t evenOddFills = 0;
    for (const RecordedCall& f : ctx.callsOf(Kind::FillPath)) {
        evenOddFills += f.path.windingRule() == WindingRule::EvenOdd;
    }
    EXPECT_EQ(evenOddFills, 6u);  // shade, arm, rim, pivot ring and the two pin fills
}

// The pivot ring's polygons follow the rule they are generated from: 1,360
// segments each, on a grid of hundredths, the outer on the pivot's edge and
// clockwise, the inner 11.05 inside it and counter-clockwise.
TEST(PaneIcons8, PivotRingPolygons) {
    RecordingContext ctx;
    StatusIconKit::drawRizorAvudeIcon(ctx);
    std::optional<BezierPath> ring;
    for (const RecordedCall& f : ctx.callsOf(Kind::FillPath)) {
        // The ring is recognised as the fill in the arm's outline colour painted outside the
        // layer; if several match, the last one is kept.
        if (f.color == kArmOutline && f.layerDepth == 0) ring = f.path;
    }
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->windingRule(), WindingRule::EvenOdd);
    auto contours = polygons(*ring);
    // Exactly two contours: the outer edge and the inner edge, whose overlap even-odd leaves as a
    // hole.
    ASSERT_EQ(contours.size(), 2u);

    struct Expected {
        Point first;
        double minDistance, maxDistance;
        Rect box;
        bool clockwise;
    };
    // Each box is centred on the pivot, for example (108.26 + 264.33) / 2 = 186.295, and is twice
    // the radius wide: 156.07 for the outer contour, about 2 × 78.04.
    const Expected expected[] = {
        {{186.55, 316.7}, 78.014, 78.059, {108.26, 160.63, 156.07, 156.07}, true},
        {{186.08, 305.65}, 66.959, 67.006, {119.31, 171.68, 133.97, 133.97}, false},
    };
    for (size_t k = 0; k < 2; ++k) {
        const auto& poly = contours[k];
        const Expected& e = expected[k];
        // With the final point equal to the first, 1,360 segments close the contour without a
        // separate close element.
        ASSERT_EQ(poly.size(), 1361u) << k;  // a move and 1,360 segments
        EXPECT_EQ(poly.front(), e.first) << k;
        EXPECT_EQ(poly.back(), e.first) << k;
        // A negative signed area means clockwise, so the outer contour must come out negative and
        // the inner positive.
        EXPECT_EQ(signedArea2(poly) < 0, e.clockwise) << k;
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (size_t i = 0; i < poly.size(); ++i) {
            Point p = poly[i];
            EXPECT_TRUE(onHundredthsGrid(p.x) && onHundredthsGrid(p.y)) << k << " vertex " << i;
            double d = std::hypot(p.x - kPivotCentre.x, p.y - kPivotCentre.y);
            // Radii fall in a narrow band instead of one value because each vertex is rounded to
            // hundredths.
            EXPECT_TRUE(d >= e.minDistance && d <= e.maxDistance) << k << " vertex " << i << " at " << d;
            if (i > 0) {
                Point q = poly[i - 1];
                double step = std::hypot(p.x - q.x, p.y - q.y);
                // Each step is about a 1,360th of the circumference: 2π × 78 ≈ 490 over 1,360 ≈
                // 0.36 for the outer contour and about 0.31 for the inner one.
                EXPECT_TRUE(step >= 0.2 && step <= 0.49) << k << " step " << i << " is " << step;
            }
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        EXPECT_NEAR(minX, e.box.minX(), 1e-9) << k;
        EXPECT_NEAR(maxX, e.box.maxX(), 1e-9) << k;
        EXPECT_NEAR(minY, e.box.minY(), 1e-9) << k;
        EXPECT_NEAR(maxY, e.box.maxY(), 1e-9) << k;
    }
}

// One contour per pin, from the rightmost to the leftmost, each starting on
// its top edge 1.44 left of its right edge.
TEST(PaneIcons8, PinContours) {
    RecordingContext ctx;
    StatusIconKit::drawRizorAvudeIcon(ctx);
    auto strokes = ctx.callsOf(Kind::StrokePath);
    // Three strokes: the arm's border, then the large connector's pin outlines, then the small
    // connector's.
    ASSERT_EQ(strokes.size(), 3u);
    struct Connector {
        const BezierPath& pins;
        size_t count;
        double bottom, top;
        double leftmost, rightmost;  // outer edges of the first and the last pin
        double leftmostPinRight;
    };
    // The large connector has 15 pins and the small one 7; each row gives the y range, the outer x
    // edges and the right edge of the leftmost pin.
    const Connector connectors[] = {
        {strokes[1].path, 15, 35.56, 65.04, 662.1, 785.45, 667.86},
        {strokes[2].path, 7, 33.38, 62.86, 555.77, 612.07, 561.54},
    };
    for (const Connector& c : connectors) {
        std::vector<Point> starts;
        for (const PathElement& e : c.pins.elements()) {
            if (e.kind == PathElement::Kind::MoveTo) starts.push_back(e.point);
        }
        ASSERT_EQ(starts.size(), c.count);
        Rect all = c.pins.bounds();
        EXPECT_NEAR(all.minX(), c.leftmost, 1e-9);
        EXPECT_NEAR(all.maxX(), c.rightmost, 1e-9);
        EXPECT_NEAR(all.minY(), c.bottom, 1e-9);
        EXPECT_NEAR(all.maxY(), c.top, 1e-9);
        // For the large connector the first start is 785.45 - 1.44 = 784.01.
        EXPECT_NEAR(starts.front().x, c.rightmost - 1.44, 1e-9);
        EXPECT_NEAR(starts.back().x, c.leftmostPinRight - 1.44, 1e-9);
        for (size_t i = 1; i < starts.size(); ++i) {
            // Each start lies left of the one before and on the same top edge, which fixes the
            // right-to-left order.
            EXPECT_LT(starts[i].x, starts[i - 1].x) << i;
            EXPECT_EQ(starts[i].y, c.top) << i;
        }
    }
}

// The rotated marks at eleven, ten, five and four o'clock are drawn in
// frames turned by plus and minus 30 degrees about their own stored centres.
TEST(PaneIcons8, ClockMarksTurnAboutTheirCentres) {
    RecordingContext ctx;
    StatusIconKit::drawSessionsIcon(ctx);
    // Records the clock at design size; exactly four rotations are expected, one for each turned
    // mark.
    auto rotations = ctx.callsOf(Kind::Rotate);
    ASSERT_EQ(rotations.size(), 4u);
    // π/6 radians, the 30 degrees of each turn, compared exactly with the recorded angle.
    const double sixth = 0.5235987755982988;
    const double angles[] = {sixth, -sixth, sixth, -sixth};
    const Point pivots[] = {{322.35, 839.95}, {183.15, 718.2}, {701.85, 181.35}, {841.05, 337.95}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rotations[i].value, angles[i]) << i;
        // The recorded transform is the one in force when the rotation is made, so mapping the
        // origin through it gives the point the frame turns about.
        Point origin = rotations[i].transform.apply({0, 0});
        EXPECT_NEAR(origin.x, pivots[i].x, 1e-9) << i;
        EXPECT_NEAR(origin.y, pivots[i].y, 1e-9) << i;
    }
    EXPECT_EQ(ctx.saveDepth(), 0);
    // Twenty-three fills for the whole clock.
    EXPECT_EQ(ctx.count(Kind::FillPath), 23u);
}

// A frame that gives no usable scale paints nothing and leaves the context
// as it was, ready for what comes next.
TEST(PaneIcons8, UnusableFramesPaintNothing) {
    // Frames with zero width or height, a NaN size, an infinite origin or an infinite size all
    // have to be rejected.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Rect frames[] = {{0, 0, 0, 50}, {0, 0, 50, 0}, {0, 0, nan, 50}, {inf, 0, 50, 50}, {0, 0, inf, inf}};
    for (const char* stem : {"RizorAvudeIcon", "SessionsIcon", "StatsIcon", "VuvuzodoIcon"}) {
        const DrawingEntry& e = entry(stem);
        for (Rect frame : frames) {
            RecordingContext recording;
            // Each frame is first recorded, to show that no fill or stroke is issued and that
            // saves and restores balance.
            e.drawWithFrame(recording, frame, IconResizingFit);
            EXPECT_EQ(recording.count(Kind::FillPath) + recording.count(Kind::StrokePath), 0u)
                << stem << " " << describe(frame);
            EXPECT_EQ(recording.saveDepth(), 0) << stem;

            // Then the same frame is drawn on pixels and followed by a blue fill of the whole
            // canvas; the blue reaching pixel (1, 1) shows that no clip, transform or alpha was
            // left behind.
            CairoContext pixels(4, 4, 1);
            e.drawWithFrame(pixels, frame, IconResizingFit);
            pixels.setFillColor({0, 0, 1, 1});
            pixels.fillRect({0, 0, 4, 4});
            EXPECT_TRUE(near(colorAt(pixels.bitmap(), 1, 1), {0, 0, 1, 1}, 0.01)) << stem << " " << describe(frame);
        }
    }
}

// Fitted into 32 x 32 points, the whole picture, strokes included, scales by 1/32.
TEST(PaneIcons8, DriveIconScalesItsStrokesWithTheFrame) {
    RecordingContext ctx;
    // Fitting into 32 × 32 gives scale 1/32 = 0.03125, exact in binary, so the matrix entries can
    // be compared exactly.
    StatusIconKit::drawRizorAvudeIconWithFrame(ctx, {0, 0, 32, 32}, IconResizingFit);
    auto strokes = ctx.callsOf(Kind::StrokePath);
    ASSERT_EQ(strokes.size(), 3u);
    for (const RecordedCall& s : strokes) {
        EXPECT_EQ(s.transform.a, 0.03125);
        EXPECT_EQ(s.transform.d, 0.03125);
    }
    // The arm's width 50.79 × 0.03125 = 1.5871875 and the pins' width 0.69 × 0.03125 = 0.0215625,
    // so strokes shrink with the frame.
    EXPECT_NEAR(strokes[0].path.lineWidth() * strokes[0].transform.a, 1.5872, 1e-4);
    EXPECT_NEAR(strokes[1].path.lineWidth() * strokes[1].transform.a, 0.0216, 1e-4);
}

}  // namespace
