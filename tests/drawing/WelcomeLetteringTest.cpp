/*
 * Checks the welcome lettering in three ways. The raw glyph tables of both faces are sampled into
 * polygons and their winding is tested against how deeply each contour is nested. Lines from
 * layOutLine are rasterized through a Cairo context and probed pixel by pixel. Paths of laid-out
 * glyphs are compared element by element to prove that one is only a translation of another.
 * contoursOf, signedArea and inside serve the winding test, pathOf rebuilds a table glyph as a
 * path, and capLine builds the metrics most tests share, with the cap height fixed at 21.15.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/welcome/Lettering.h"
#include "drawing/welcome/WelcomeGlyphs.h"
#include "platform/graphics/CairoContext.h"

// The welcome lettering: glyph outlines wound so that the non-zero rule
// leaves their counters open, one outline per character wherever it stands,
// and lines placed at the heights, baselines and ends they are given.

using namespace platform::graphics;
using namespace drawing::welcome;

namespace {

using Polygon = std::vector<Point>;

// The contours of a path as polygons, curves sampled.
std::vector<Polygon> contoursOf(const BezierPath& path) {
    // Each MoveTo opens a new polygon, and LineTo and CurveTo append to the most recent one. Close
    // adds no point, because signedArea and inside already treat every polygon as closed by
    // wrapping from the last vertex to the first.
    std::vector<Polygon> out;
    // The pen position, which a curve needs as its start point. It is updated after every element
    // except Close.
    Point current;
    for (const PathElement& e : path.elements()) {
        switch (e.kind) {
            case PathElement::Kind::MoveTo:
                out.push_back({e.point});
                break;
            case PathElement::Kind::LineTo:
                out.back().push_back(e.point);
                break;
            case PathElement::Kind::CurveTo:
                // A cubic is replaced by 12 samples at t = 1/12 … 12/12. t = 0 is skipped because
                // the current point is already in the polygon, and t = 1 lands exactly on the
                // curve's end point.
                for (int i = 1; i <= 12; ++i) {
                    // At i = 6, t and u are both 0.5, so the start, control1, control2 and end
                    // points are weighted 1/8, 3/8, 3/8 and 1/8.
                    double t = i / 12.0, u = 1 - t;
                    out.back().push_back({u * u * u * current.x + 3 * u * u * t * e.control1.x +
                                              3 * u * t * t * e.control2.x + t * t * t * e.point.x,
                                          u * u * u * current.y + 3 * u * u * t * e.control1.y +
                                              3 * u * t * t * e.control2.y + t * t * t * e.point.y});
                }
                break;
            case PathElement::Kind::Close:
                break;
        }
        // Close leaves the pen where it was, so the next element starts from the last drawn point.
        if (e.kind != PathElement::Kind::Close) current = e.point;
    }
    return out;
}

// Shoelace formula: half the sum of the cross products of consecutive vertices, with the index
// wrapping so the last vertex pairs with the first. For the square (0,0), (1,0), (1,1), (0,1) the
// terms are 0, 1, 1, 0, giving area 1, positive for counter-clockwise with y up.
double signedArea(const Polygon& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& u = p[i];
        const Point& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Even-odd ray cast toward +x. j trails i, so each edge runs from p[j] to p[i], and the first edge
// joins the last vertex to the first.
bool inside(Point q, const Polygon& p) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // The two y tests differ only when the edge straddles q's height, which also skips
        // horizontal edges, so the interpolated crossing x never divides by zero. Only crossings
        // to the right of q toggle the result.
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    }
    return in;
}

// The glyph of a table as a path, in font units.
BezierPath pathOf(const glyphs::Glyph& g) {
    // Replays the table's segments in order. For a Curve segment, x and y hold the end point and
    // c1 and c2 the controls, passed to curveTo as end, control1, control2.
    BezierPath path;
    for (int i = 0; i < g.segmentCount; ++i) {
        const glyphs::Segment& s = g.segments[i];
        if (s.kind == glyphs::Segment::Move) path.moveTo({s.x, s.y});
        if (s.kind == glyphs::Segment::Line) path.lineTo({s.x, s.y});
        if (s.kind == glyphs::Segment::Curve) path.curveTo({s.x, s.y}, {s.c1x, s.c1y}, {s.c2x, s.c2y});
        if (s.kind == glyphs::Segment::Close) path.close();
    }
    return path;
}

// Every element of `b` equals the one of `a` moved by the same offset.
bool sameOutlineMoved(const BezierPath& a, const BezierPath& b) {
    // The offset is fixed by the first elements' points. Every later point, and both controls of
    // each curve, must move by the same dx and dy within 1e-9. Different element counts, different
    // kinds at any index, or two empty paths all give false.
    const auto& ea = a.elements();
    const auto& eb = b.elements();
    if (ea.size() != eb.size() || ea.empty()) return false;
    const double dx = eb[0].point.x - ea[0].point.x, dy = eb[0].point.y - ea[0].point.y;
    auto same = [&](Point p, Point q) { return std::fabs(q.x - p.x - dx) < 1e-9 && std::fabs(q.y - p.y - dy) < 1e-9; };
    for (size_t i = 0; i < ea.size(); ++i) {
        if (ea[i].kind != eb[i].kind) return false;
        // A Close carries no point, so only its kind is compared.
        if (ea[i].kind == PathElement::Kind::Close) continue;
        if (!same(ea[i].point, eb[i].point)) return false;
        if (ea[i].kind == PathElement::Kind::CurveTo &&
            (!same(ea[i].control1, eb[i].control1) || !same(ea[i].control2, eb[i].control2)))
            return false;
    }
    return true;
}

// Only the cap height, baseline and left are set. Tests that need a right end or word spacing add
// those fields afterwards.
LineMetrics capLine(double baseline, double left) {
    LineMetrics m;
    m.capHeight = 21.15;
    m.baseline = baseline;
    m.left = left;
    return m;
}

// For each contour, depth counts the other contours that contain its first point. An outer contour
// (even depth) must have positive area and a counter (odd depth) negative area. That opposite
// winding is what keeps counters unfilled under the non-zero rule.
TEST(WelcomeLettering, EveryGlyphWindsItsOuterContoursCounterClockwiseAndItsCountersClockwise) {
    for (const glyphs::Face* face : {&glyphs::regularFace(), &glyphs::boldFace()}) {
        // The count is asserted first so that a nearly empty face cannot pass the per-glyph loop
        // trivially.
        ASSERT_GT(face->glyphCount, 95) << face->name;
        for (int i = 0; i < face->glyphCount; ++i) {
            const glyphs::Glyph& g = face->glyphs[i];
            std::vector<Polygon> contours = contoursOf(pathOf(g));
            for (size_t c = 0; c < contours.size(); ++c) {
                int depth = 0;
                for (size_t o = 0; o < contours.size(); ++o)
                    if (o != c && inside(contours[c].front(), contours[o])) ++depth;
                const bool counterClockwise = signedArea(contours[c]) > 0;
                // For "o", the outer ring has depth 0 and must be counter-clockwise, while the
                // inner ring lies inside it, has depth 1 and must be clockwise.
                EXPECT_EQ(counterClockwise, depth % 2 == 0)
                    << face->name << " U+" << std::hex << static_cast<unsigned>(g.character) << " contour " << c;
            }
        }
    }
}

TEST(WelcomeLettering, TheNonZeroRuleLeavesCountersOpen) {
    // "o" and the two holes of "B", large enough to sample the hole's middle.
    LineMetrics m;
    // A cap height of 80 in a 200 by 100 context at scale 1 makes each counter many pixels wide.
    // Alpha 0 at a probe means the counter stayed open, and alpha 1 means ink.
    m.capHeight = 80;
    m.baseline = 10;
    m.left = 10;
    TextLine line = layOutLine("oB", Weight::Regular, m);
    ASSERT_EQ(line.glyphs().size(), 2u);
    CairoContext ctx(200, 100, 1);
    line.fill(ctx, Color::black());
    Bitmap b = ctx.bitmap();
    const Rect o = line.glyphs()[0].bounds();
    const Rect bee = line.glyphs()[1].bounds();
    EXPECT_EQ(colorAtPoint(b, o.center()).a, 0) << "counter of o";
    // Two units in from the left ink edge at mid-height lands on solid ink for both letters.
    EXPECT_EQ(colorAtPoint(b, {o.minX() + 2, o.midY()}).a, 1) << "ring of o";
    EXPECT_EQ(colorAtPoint(b, {bee.minX() + 2, bee.midY()}).a, 1) << "stem of B";
    // One quarter and three quarters of B's height up from its bottom fall in the lower and upper
    // bowls.
    EXPECT_EQ(colorAtPoint(b, {bee.midX(), bee.minY() + bee.height * 0.25}).a, 0) << "lower bowl of B";
    EXPECT_EQ(colorAtPoint(b, {bee.midX() - 2, bee.minY() + bee.height * 0.75}).a, 0) << "upper bowl of B";
}

TEST(WelcomeLettering, ARecurringLetterIsTheSameOutlineMoved) {
    // Within a line, across lines of different spacing, and in a key of its own.
    TextLine preferences = layOutLine("Preferences", Weight::Regular, capLine(273.30, 1757.50));
    LineMetrics fitted = capLine(172.03, 1757.50);
    fitted.right = 2019.48;
    fitted.wordStarts = {1890.30, 1916.65};
    fitted.wordGap = 7.05;
    TextLine feedback = layOutLine("Feedback & Support", Weight::Regular, fitted);
    // "Feedback & Support" has 18 characters but 16 glyphs, so spaces produce no glyph. In
    // "Preferences" the e sits at indices 2, 4, 6 and 9, and in "Feedback" at indices 1 and 2.
    ASSERT_EQ(preferences.glyphs().size(), 11u);
    ASSERT_EQ(feedback.glyphs().size(), 16u);
    const BezierPath& e = preferences.glyphs()[2];
    for (size_t i : {4u, 6u, 9u}) EXPECT_TRUE(sameOutlineMoved(e, preferences.glyphs()[i])) << "e at " << i;
    for (size_t i : {1u, 2u}) EXPECT_TRUE(sameOutlineMoved(e, feedback.glyphs()[i])) << "e of Feedback at " << i;
    // A one-letter line with its own baseline and left must still reuse the F of Feedback,
    // shifted.
    TextLine key = layOutLine("F", Weight::Regular, capLine(372.74, 2202.14));
    EXPECT_TRUE(sameOutlineMoved(feedback.glyphs()[0], key.glyphs()[0]));
    // The bold weight has outlines of its own.
    TextLine bold = layOutLine("Preferences", Weight::Bold, capLine(273.30, 1757.50));
    // The bold e at the same position must not match, which also shows that sameOutlineMoved can
    // fail.
    EXPECT_FALSE(sameOutlineMoved(e, bold.glyphs()[2]));
}

TEST(WelcomeLettering, ALineMeetsItsCapHeightBaselineAndEnds) {
    LineMetrics m = capLine(600.41, 1756.39);
    m.right = 2011.66;
    m.wordStarts = {1831.10, 1897.94};
    m.wordGap = 7.9;
    TextLine line = layOutLine("Start New Session:", Weight::Bold, m);
    // The three words have 5, 3 and 8 characters, giving 16 glyphs. g[5] is the N and g[8] the
    // second S, and each must start exactly at its word start.
    ASSERT_EQ(line.glyphs().size(), 16u);
    const auto& g = line.glyphs();
    // The ink spans exactly from left to right, so the first word starts at left and the last word
    // ends at right.
    EXPECT_NEAR(line.ink().minX(), 1756.39, 1e-9);
    EXPECT_NEAR(line.ink().maxX(), 2011.66, 1e-9);
    // The N: flat top at the cap height, on the baseline.
    EXPECT_NEAR(g[5].bounds().minY(), 600.41, 1e-6);
    EXPECT_NEAR(g[5].bounds().maxY(), 600.41 + 21.15, 1e-6);
    EXPECT_NEAR(g[5].bounds().minX(), 1831.10, 1e-9);
    EXPECT_NEAR(g[8].bounds().minX(), 1897.94, 1e-9);
    // Each word before the last ends the word gap before the next begins.
    EXPECT_NEAR(g[4].bounds().maxX(), 1831.10 - 7.9, 1e-9);
    EXPECT_NEAR(g[7].bounds().maxX(), 1897.94 - 7.9, 1e-9);

    LineMetrics small;
    // Only an x-height is given here. The x must then be exactly that tall, with its bottom on the
    // baseline, because y grows upward.
    small.xHeight = 15.42;
    small.baseline = 100;
    small.left = 50;
    TextLine x = layOutLine("x", Weight::Regular, small);
    EXPECT_NEAR(x.ink().height, 15.42, 1e-6);
    EXPECT_NEAR(x.ink().minY(), 100, 1e-6);
}

TEST(WelcomeLettering, StemsHaveTheWidthsOfTheirWeight) {
    // At cap height 21.15, the I's ink width is its stem: about 3.2 units in regular and 4.25 in
    // bold.
    const double regular = layOutLine("I", Weight::Regular, capLine(0, 0)).ink().width;
    const double bold = layOutLine("I", Weight::Bold, capLine(0, 0)).ink().width;
    EXPECT_NEAR(regular, 3.2, 0.1);
    EXPECT_NEAR(bold, 4.25, 0.1);
}

TEST(WelcomeLettering, UnknownCharactersTakeASpaceAndSignsFillTheirBox) {
    TextLine withUnknown = layOutLine("a\xe2\x98\x83" "b", Weight::Regular, capLine(0, 0));  // a, snowman, b
    TextLine withSpace = layOutLine("a b", Weight::Regular, capLine(0, 0));
    ASSERT_EQ(withUnknown.glyphs().size(), 2u);
    // An unknown character takes a space's advance and draws nothing, so "a", snowman, "b" gives
    // two glyphs and ends where "a b" ends.
    EXPECT_NEAR(withUnknown.ink().maxX(), withSpace.ink().maxX(), 1e-9);
    // Default metrics give neither a cap height nor an x-height, so nothing is laid out.
    EXPECT_TRUE(layOutLine("abc", Weight::Regular, LineMetrics{}).glyphs().empty()) << "no size given";
    EXPECT_TRUE(layOutLine("\xff\xfe", Weight::Regular, capLine(0, 0)).glyphs().empty()) << "malformed text";

    const Rect box{2175.61, 562.64, 21.90, 21.90};
    // glyphInBox scales a single character so that its ink touches all four sides of the box. This
    // sign samples to 6 contours.
    BezierPath sign = glyphInBox("\u2318", Weight::Regular, box);
    EXPECT_EQ(contoursOf(sign).size(), 6u);
    const Rect ink = sign.bounds();
    EXPECT_NEAR(ink.minX(), box.minX(), 1e-6);
    EXPECT_NEAR(ink.minY(), box.minY(), 1e-6);
    EXPECT_NEAR(ink.maxX(), box.maxX(), 1e-6);
    EXPECT_NEAR(ink.maxY(), box.maxY(), 1e-6);
    // A string of more than one character gives an empty path rather than being fitted.
    EXPECT_TRUE(glyphInBox("ab", Weight::Regular, box).isEmpty());
}

}  // namespace
