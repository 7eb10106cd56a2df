/*
 * Pixel and call-level checks for the catalogue's interface pictures and for drawings with no
 * place on screen. Most tests render a stem at a given scale with rendered and read the bitmap
 * back: the ink's bounding box, colours at design points (transparent ones by alpha alone), the
 * badge's white lettering inside each word box, a wave pattern compared with its turned twin, and
 * soft shadows that keep their strength as they scale. Other tests record calls through
 * StatusIconKit and check shadow offsets and blur against the frame ratio, the Molecule's text
 * boxes against the measured text height, and that drawings without a frame form leave the
 * transform and save depth as they found them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "drawing/DrawingCatalogue.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/CairoContext.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/graphics/TextLayout.h"
#include "tests/drawing/DrawingTestSupport.h"

// Pixel facts of the interface pictures and the drawings nothing shows:
// where their ink lies, their colours at telling points, the holes their
// winding rules leave, their shadows and gradients.

using namespace platform::graphics;
using drawing::DrawingEntry;
using Kind = RecordedCall::Kind;

namespace {

constexpr Color kClear{0, 0, 0, 0};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
// Per-channel tolerance for opaque colour probes; transparent probes use the alpha test below.
constexpr double kColourTolerance = 0.02;

// On the dial's ring line, half-way round its upper-right quarter.
const Point kBetweenTheArcs{25.5 + 22.25 * std::cos(std::numbers::pi / 4),
                            25.5 + 22.25 * std::sin(std::numbers::pi / 4)};

// Renders each stem at its scale and requires its ink box to match the given origin-and-size
// rectangle.
TEST(Pictures, InkCoversTheGivenBoxes) {
    struct Case {
        const char* stem;
        double scale;
        Rect ink;
        double tolerance;
    };
    const Case cases[] = {
        {"Finder", 4, {2, 2, 36, 34}, 0.3},
        {"CloseButton", 1, {0, 0, 455.11, 455.11}, 1},
        {"DuplicateIcon", 2, {4.56, 13.02, 90.47, 73.46}, 0.5},
        {"BuyMeCoffee", 0.25, {0, 0, 4167, 1087}, 4},
        {"SystemMenuBar", 1, {0, 0, 699, 30}, 0},
        {"Welcome05Header2", 0.5, {68.44, 59.33, 890.66, 890.66}, 2},
        {"PowerOutletIcon", 0.5, {50.47, 41.59, 922.65, 940.7}, 2},
        {"HeartAlone", 0.5, {42.59, 101.18, 935.81, 818.58}, 2},
        {"HeartPill", 0.5, {15.59, 140.18, 1068.51, 818.58}, 2},
        // The tail's last half point lies beyond the left edge.
        {"RightArrow", 1, {0, 44.5, 299.5, 211}, 1},
        {"DownArrow", 20, {2, 0, 8, 12}, 0.1},
        {"UpArrow", 20, {2, 0, 8, 12}, 0.1},
        {"DefaultDuration", 4, {0.25, 0.25, 50.5, 50.5}, 0.5},
        {"AnimatePill", 2, {2, 2, 95, 95}, 0.5},
        {"AnimateMoon", 2, {2, 2, 84, 95}, 0.5},
        {"AnimateEye", 2, {1, 2.08, 131, 95.72}, 0.5},
        {"AnimateOwl", 2, {1.5, 1, 130.07, 98.38}, 0.5},
        {"AnimateCoffee", 2, {7.38, 1, 120, 95.51}, 2},
        {"AnimateEmoji", 2, {0, 0, 100, 100}, 0.5},
        {"AnimateTea", 2, {2, 6, 127.04, 87}, 0.5},
        {"QuestionmarkCanvas", 4, {0.5, 0.5, 91, 91}, 0.3},
        {"QuestionMark02", 1, {50.8, 0, 263.84, 365.44}, 1},
        {"NonTriggerIcon", 1, {0, 7, 212, 198}, 1},
    };
    for (const Case& c : cases) {
        auto ink = coverageRect(rendered(c.stem, c.scale));
        ASSERT_TRUE(ink) << c.stem;
        // The allowance is the case's own tolerance plus one pixel in design units: for the badge
        // at scale 0.25 that is 4 + 4 = 8 points, and for the menu bar at scale 1 it is 0 + 1.
        EXPECT_TRUE(within(*ink, c.ink, c.tolerance + 1 / c.scale)) << c.stem << ": " << describe(*ink);
    }
}

// Probes single design points in rendered bitmaps; the scale controls how fine the probe is, so
// narrow features such as the close button's edge strips use scale 4.
TEST(Pictures, ColoursAtTellingPoints) {
    struct Case {
        const char* stem;
        double scale;
        Point at;
        Color expected;
        const char* what;
    };
    const Case cases[] = {
        {"Finder", 4, {6, 20}, {0.106, 0.612, 0.965, 1}, "left part"},
        {"Finder", 4, {32, 30}, {0.588, 0.863, 0.992, 1}, "right part"},
        {"Finder", 4, {12, 25}, kBlack, "eye"},
        {"Finder", 4, {20, 8.8}, kBlack, "smile"},
        {"Finder", 4, {20, 11}, {0.106, 0.612, 0.965, 1}, "above the smile"},
        {"CloseButton", 1, {60, 227}, {1, 0.349, 0.325, 1}, "disc"},
        {"CloseButton", 1, {227.55, 227.55}, {0.6, 0, 0, 1}, "cross"},
        {"CloseButton", 4, {455.6, 227}, kClear, "strip along the right edge"},
        {"CloseButton", 4, {227, 455.6}, kClear, "strip along the top edge"},
        {"DuplicateIcon", 4, {40, 49.7}, kBlack, "text line"},
        {"DuplicateIcon", 4, {40, 55}, kClear, "inside the front page"},
        {"DuplicateIcon", 4, {85, 40}, kClear, "inside the back page"},
        {"DuplicateIcon", 4, {92, 40}, kBlack, "back page border"},
        {"BuyMeCoffee", 0.5, {2000, 950}, {0.961, 0.502, 0.263, 1}, "background"},
        {"BuyMeCoffee", 0.5, {600, 350}, {0.988, 0.867, 0.02, 1}, "cup body"},
        {"BuyMeCoffee", 0.5, {722, 350}, {0.969, 0.569, 0.114, 1}, "cup's side shade"},
        {"BuyMeCoffee", 0.5, {620, 520}, kWhite, "sleeve"},
        {"BuyMeCoffee", 0.5, {272.53, 700.02}, {0.961, 0.502, 0.263, 1}, "ring's hole"},
        {"BuyMeCoffee", 0.5, {272.53, 742}, {0.969, 0.6, 0.404, 1}, "ring"},
        {"BuyMeCoffee", 0.5, {939.86, 830.66}, kWhite, "plus sign"},
        {"Molecule", 1, {182.77, 290}, kBlack, "ring band"},
        {"Molecule", 1, {182.77, 182.72}, kClear, "inside the ring"},
        {"Molecule", 1, {403, 258.6}, kBlack, "chain"},
        {"SystemMenuBar", 1, {0.5, 15}, {0.986, 0.651, 0.417, 1}, "deep end of the strip, at the left"},
        {"SystemMenuBar", 1, {698.5, 15}, {1, 0.916, 0.736, 1}, "light end of the strip, at the right"},
        {"SystemMenuBar", 2, {466, 20}, kBlack, "tablet"},
        {"SystemMenuBar", 2, {577, 15}, kBlack, "battery charge"},
        {"Welcome05Header2", 1, {80, 504.66}, {0.961, 0.82, 0.486, 1}, "rim"},
        {"Welcome05Header2", 1, {300, 300}, {0.999, 0.858, 0.528, 1}, "inner disc"},
        {"Welcome05Header2", 1, {514.27, 504.66}, {0.885, 0.765, 0.484, 1}, "score bar"},
        {"PowerOutletIcon", 1, {55, 500}, {0.443, 0.443, 0.443, 1}, "frame"},
        {"PowerOutletIcon", 1, {100, 500}, {0.792, 0.792, 0.792, 1}, "plate"},
        {"PowerOutletIcon", 1, {120, 940}, {0.957, 0.957, 0.957, 1}, "light band of the plate"},
        {"PowerOutletIcon", 1, {500, 150}, kWhite, "face"},
        {"PowerOutletIcon", 1, {327, 671}, {0.278, 0.278, 0.278, 1}, "left slot"},
        {"PowerOutletIcon", 1, {516, 300}, {0.278, 0.278, 0.278, 1}, "earth hole"},
        {"HeartAlone", 1, {50, 674}, {0.937, 0.244, 0.244, 1}, "rim"},
        {"HeartAlone", 1, {300, 600}, {1, 0.304, 0.304, 1}, "inset heart"},
        {"HeartAlone", 1, {510.5, 1000}, kClear, "groove bar above the heart"},
        {"HeartPill", 1, {273, 639}, {1, 0.304, 0.304, 1}, "moved inset heart"},
        {"HeartPill", 1, {837, 580}, {0.999, 0.858, 0.528, 1}, "tablet"},
        {"RightArrow", 1, {150, 150}, {0.118, 0.125, 0.114, 1}, "shaft"},
        {"RightArrow", 1, {150, 200}, kClear, "between shaft and head"},
        {"DownArrow", 20, {6, 6}, {0.118, 0.125, 0.114, 1}, "shaft"},
        {"DefaultDuration", 4, {25.5, 25.5}, kBlack, "needle hub"},
        {"DefaultDuration", 4, {3.3, 25.5}, kBlack, "ring"},
        {"DefaultDuration", 4, kBetweenTheArcs, kClear, "break between the arcs"},
        {"QuestionmarkCanvas", 4, {10, 46}, {0.263, 0.353, 0.831, 1}, "disc"},
        {"QuestionmarkCanvas", 4, {45.36, 24.07}, kClear, "dot cut out"},
        {"QuestionMark02", 1, {178.7, 45}, kBlack, "dot"},
        {"QuestionMark02", 1, {178.7, 100}, kClear, "between dot and hook"},
        {"NonTriggerIcon", 2, {106, 150}, kBlack, "stem under the bar"},
        {"NonTriggerIcon", 2, {50, 150}, kClear, "beside the stem"},
        {"NonTriggerIcon", 2, {187.5, 172.5}, kClear, "rounded corner of the bar"},
        {"NonTriggerIcon", 2, {24.5, 172.5}, kBlack, "square corner of the bar"},
        {"AnimatePill", 2, {49.5, 49.5}, kClear, "gap"},
        {"AnimatePill", 2, {30, 49.5}, kWhite, "half disc"},
        {"AnimateMoon", 2, {20, 50}, kWhite, "crescent"},
        {"AnimateMoon", 2, {75, 50}, kClear, "bite"},
        {"AnimateEye", 2, {57.5, 61}, kClear, "large highlight"},
        {"AnimateEye", 2, {77, 38.5}, kClear, "small highlight"},
        {"AnimateEye", 2, {66.5, 30}, kWhite, "pupil"},
        {"AnimateSun", 2, {50.2, 50.2}, kWhite, "disc"},
        {"AnimateSun", 2, {19.6, 50.2}, kClear, "ring-shaped gap"},
        {"AnimateSun", 2, {50, 93}, kWhite, "ray"},
        {"AnimateOwl", 2, {30, 50.2}, kWhite, "eyeball"},
        {"AnimateOwl", 2, {47.5, 50.2}, kClear, "eye hole"},
        {"AnimateOwl", 2, {38.5, 54.4}, kClear, "glint"},
        {"AnimateOwl", 2, {66.5, 38}, kClear, "beak"},
        {"AnimateOwl", 2, {66.5, 20}, kWhite, "where the halves meet"},
        {"AnimateCoffee", 2, {57, 65}, kWhite, "coffee"},
        {"AnimateCoffee", 2, {57, 47}, kClear, "opening"},
        {"AnimateCoffee", 2, {57, 93}, kWhite, "rim"},
        {"AnimateCoffee", 2, {113, 42}, kClear, "handle's hole"},
        {"AnimateEmoji", 2, {9.66, 3.63}, kWhite, "speck"},
        {"AnimateEmoji", 2, {35, 40}, kClear, "mouth"},
        {"AnimateEmoji", 2, {58, 30}, kWhite, "tongue"},
        {"AnimateEmoji", 2, {32, 67}, kClear, "eye"},
        {"AnimateTea", 2, {65.6, 30}, kWhite, "tea"},
        {"AnimateTea", 2, {65.6, 55}, kClear, "above the tea"},
        {"AnimateTea", 2, {66, 87.5}, kClear, "knob's hole"},
        {"AnimateTea", 2, {116.25, 41}, kClear, "handle's hole"},
    };
    for (const Case& c : cases) {
        Color seen = colorAtPoint(rendered(c.stem, c.scale), c.at);
        // Where nothing should be painted, only alpha is tested, so the colour channels of a
        // barely covered pixel cannot fail the probe.
        if (c.expected.a == 0) {
            EXPECT_LT(seen.a, 0.02) << c.stem << " " << c.what;
        } else {
            EXPECT_TRUE(near(seen, c.expected, kColourTolerance)) << c.stem << " " << c.what << ": " << describe(seen);
        }
    }
}

TEST(Pictures, BadgeLetteringFillsTheBoxOfEachWord) {
    // Box of each badge word, as origin and size in design points.
    const Rect words[] = {{1044.69, 371.98, 240.79, 349.59},
                          {1291.88, 185.99, 518.18, 426.78},
                          {1882.26, 353.38, 578.37, 269.79},
                          {2535.63, 363.18, 281.38, 249.99},
                          {2891.4, 199.99, 1062.36, 518.77}};
    const double scale = 0.5;
    const Bitmap& badge = rendered("BuyMeCoffee", scale);
    for (const Rect& word : words) {
        // Negative insets widen the search box by 3 points on each side and 100 points above and
        // below, so white ink spilling past a word's box is still found and makes the test fail.
        auto ink = boundsWhere(badge, word.insetBy(-3, -100), [](Color c) { return near(c, kWhite, 0.1); });
        ASSERT_TRUE(ink) << describe(word);
        // Allows two pixels at scale 0.5, that is 4 design points, on each edge.
        EXPECT_TRUE(within(*ink, word, 2 / scale)) << describe(word) << " inked " << describe(*ink);
    }
}

TEST(Pictures, WavePatternsAreOneTurnedAQuarterClockwise) {
    const Bitmap& upright = rendered("WavesOverlay02", 1);
    const Bitmap& turned = rendered("WavesOverlay01", 1);
    int clear = 0, compared = 0, differing = 0;
    // Samples every third pixel centre between 10 and 490 in both directions, which keeps the
    // count well above the 1,000 required below.
    for (int y = 10; y < 490; y += 3) {
        for (int x = 10; x < 490; x += 3) {
            Point p{x + 0.5, y + 0.5};
            // Turning clockwise about (300, 300.06) carries q of the upright
            // pattern to p, so q is p turned back counter-clockwise.
            Point q{300 - (p.y - 300.06), 300.06 + (p.x - 300)};
            // Points whose source would fall within one unit of, or outside, the bounds 0–600 by
            // 0–500 are skipped and not counted.
            if (q.x < 1 || q.x > 599 || q.y < 1 || q.y > 499) continue;
            double a = colorAtPoint(turned, p).a, b = colorAtPoint(upright, q).a;
            ++compared;
            // Only coverage is compared; an alpha gap over 0.2 counts as a mismatch, and fewer
            // than one in fifty may mismatch.
            if (std::fabs(a - b) > 0.2) ++differing;
            if (b == 0) ++clear;
        }
    }
    ASSERT_GT(compared, 1000);
    EXPECT_LT(differing, compared / 50);
    // The lines are hairlines: most of the canvas stays transparent.
    EXPECT_GT(clear, compared / 2);
}

TEST(Pictures, WavesShadeFromTealAtTheUpperLeftToPinkAtTheLowerRight) {
    // Rendered at scale 4 so that the quarter-point steps below land on separate pixels.
    const Bitmap& waves = rendered("WavesOverlay02", 4);
    // Returns the most opaque sample in the window; hairlines are anti-aliased, so the densest
    // pixel carries the line's own colour most clearly.
    auto strongest = [&](Rect window) {
        Color best = kClear;
        for (double y = window.minY(); y < window.maxY(); y += 0.25) {
            for (double x = window.minX(); x < window.maxX(); x += 0.25) {
                Color c = colorAtPoint(waves, {x, y});
                if (c.a > best.a) best = c;
            }
        }
        return best;
    };
    // A window near the top of the canvas at the left, since y grows upward; the next one lies
    // along the bottom at the right.
    Color upperLeft = strongest({0, 440, 60, 60});
    Color lowerRight = strongest({540, 0, 60, 60});
    // Alpha is set to 1 before comparing so that only the hue is tested, not how much of the pixel
    // the line covers.
    EXPECT_TRUE(near(upperLeft.withAlpha(1), {0.536, 0.804, 0.827, 1}, 0.03)) << describe(upperLeft);
    EXPECT_TRUE(near(lowerRight.withAlpha(1), {0.756, 0.436, 0.628, 1}, 0.03)) << describe(lowerRight);
}

TEST(Pictures, FinderFrameFormsScaleAndCentre) {
    struct Case {
        Rect frame;
        Size canvas;
        Rect ink;
    };
    // In the 80 × 76 frame the ink box from the catalogue test, {2, 2, 36, 34}, doubles; in the 80
    // × 38 frame it keeps its size and moves 20 to the right, centred across the width.
    const Case cases[] = {
        {{0, 0, 80, 76}, {80, 76}, {4, 4, 72, 68}},
        {{0, 0, 80, 38}, {80, 38}, {22, 2, 36, 34}},
    };
    for (const Case& c : cases) {
        Bitmap b = render(c.canvas, 4,
                          [&](Context& ctx) { StatusIconKit::drawFinderWithFrame(ctx, c.frame, IconResizingFit); });
        auto ink = coverageRect(b);
        ASSERT_TRUE(ink);
        EXPECT_TRUE(within(*ink, c.ink, 0.3)) << describe(*ink);
    }
}

TEST(Pictures, SoftShadowsShowAroundThePlainFigures) {
    struct Case {
        const char* stem;
        Point inside;
        // A point just outside the figure, where only the soft shadow should reach.
        Point besideEdge;  // two units out from an edge
    };
    const Case cases[] = {
        {"AnimateTriangle", {49.5, 50}, {49.5, 28.75}},
        {"AnimateSquare", {49.5, 49.5}, {10, 49.5}},
        {"AnimateCircle", {49.5, 49.5}, {10, 49.5}},
    };
    for (const Case& c : cases) {
        const Bitmap& design = rendered(c.stem, 2);
        Color beside = colorAtPoint(design, c.besideEdge);
        // Faint but present, and dark: alpha between 0.02 and 0.2 with red near zero.
        EXPECT_GT(beside.a, 0.02) << c.stem;
        EXPECT_LT(beside.a, 0.2) << c.stem;
        EXPECT_LT(beside.r, 0.05) << c.stem;
        EXPECT_TRUE(near(colorAtPoint(design, c.inside), kWhite, kColourTolerance)) << c.stem;
        // Near the bottom of the canvas, well away from every figure, nothing should land, shadow
        // included.
        EXPECT_LT(colorAtPoint(design, {49.5, 1}).a, 0.01) << c.stem;

        // At twice the size the shadow reaches twice as far with the same strength.
        const DrawingEntry& e = entry(c.stem);
        // Drawn into a 200-unit frame at scale 1, twice the size of the scale-2 rendering above,
        // so each design point moves to twice its coordinates.
        Bitmap doubled = render({200, 200}, 1, [&](Context& ctx) {
            e.drawWithFrame(ctx, {0, 0, 200, 200}, IconResizingFit);
        });
        Point twiceAsFar{c.besideEdge.x * 2, c.besideEdge.y * 2};
        // The shadow at twice the distance has to match the first alpha within 0.01, which shows
        // that the blur was scaled along with the shape.
        EXPECT_NEAR(colorAtPoint(doubled, twiceAsFar).a, beside.a, 0.01) << c.stem;
    }
}

TEST(Pictures, HeartGrooveIsShadedInsideTheHeartOnly) {
    const Bitmap& heart = rendered("HeartAlone", 1);
    // A point on the groove inside the heart, compared with a point beside it at the same height.
    Color groove = colorAtPoint(heart, {510.5, 500});
    Color beside = colorAtPoint(heart, {300, 500});
    EXPECT_TRUE(near(beside, {1, 0.304, 0.304, 1}, kColourTolerance)) << describe(beside);
    // The groove stays fully opaque but darker in red, so it is shaded, not cut out.
    EXPECT_EQ(groove.a, 1);
    EXPECT_LT(groove.r, beside.r - 0.05) << describe(groove);
    // Above the heart the groove bar leaves no ink at all.
    EXPECT_LT(colorAtPoint(heart, {510.5, 1000}).a, 0.01);
}

// The heart's groove shadow, recorded for a frame twice the canvas: offset
// and blur doubled, the colour kept; stretched only along x, they stay.
TEST(Pictures, GrooveShadowScalesWithTheSmallerFrameRatio) {
    struct Case {
        Rect frame;
        IconResizing resizing;
        double factor;
    };
    // The factor is the smaller of the frame's two ratios to the 1,024-unit design: 2048 × 1024
    // stretched gives min(2, 1) = 1 and 512 × 2048 gives min(0.5, 2) = 0.5.
    const Case cases[] = {
        {{0, 0, 1024, 1024}, IconResizingFit, 1},
        {{0, 0, 2048, 2048}, IconResizingFit, 2},
        {{0, 0, 2048, 1024}, IconResizingStretch, 1},
        {{0, 0, 512, 2048}, IconResizingStretch, 0.5},
    };
    for (const Case& c : cases) {
        RecordingContext ctx;
        StatusIconKit::drawHeartAloneWithFrame(ctx, c.frame, c.resizing);
        auto shadows = ctx.callsOf(Kind::SetShadow);
        // Takes the first shadow with any blur, skipping shadows set with zero blur.
        auto cast =
            std::find_if(shadows.begin(), shadows.end(), [](const RecordedCall& s) { return s.shadow.blur > 0; });
        ASSERT_NE(cast, shadows.end());
        EXPECT_DOUBLE_EQ(cast->shadow.offset.width, 0);
        EXPECT_DOUBLE_EQ(cast->shadow.offset.height, -15 * c.factor);
        EXPECT_DOUBLE_EQ(cast->shadow.blur, 39 * c.factor);
        EXPECT_TRUE(near(cast->shadow.color, {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}, 1e-9));
        auto alphas = ctx.callsOf(Kind::SetAlpha);
        ASSERT_FALSE(alphas.empty());
        // The first alpha set, 0.49, does not change with the frame.
        EXPECT_DOUBLE_EQ(alphas.front().value, 0.49);
    }
}

// The three passes are centred in their boxes by the words' measured height
// and lifted 8.5; the inner shadow follows the words unlifted, at its design
// offset and blur.
TEST(Pictures, MoleculeWordsSitWhereTheirMeasuredHeightPutsThem) {
    RecordingContext ctx;
    StatusIconKit::drawMolecule(ctx);
    auto texts = ctx.callsOf(Kind::Text);
    // Four text passes with the same words, drawn in order.
    ASSERT_EQ(texts.size(), 4u);
    TextStyle style = texts[0].style;
    // The height is measured with the recorded style and the box width 443, as the drawing itself
    // has to measure it.
    double h = measureText("wow, molecule", 443, style).height;
    // Each pass is centred in its box: box bottom plus (box height − h) / 2; with h = 40, the
    // first pass would sit at 23.5 + 10 = 33.5.
    const double expectedY[] = {23.5 + (60 - h) / 2, 18.5 + (60 - h) / 2, 8.5 + (95 - h) / 2, (95 - h) / 2};
    const Color colours[] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0.252, 1, 1}, {0.219, 0.214, 0.214, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i].text, "wow, molecule");
        EXPECT_EQ(texts[i].style.size, 58);
        EXPECT_EQ(texts[i].style.alignment, TextAlignment::Left);
        EXPECT_EQ(texts[i].rect, (Rect{157, expectedY[i], 443, h})) << i;
        EXPECT_TRUE(near(texts[i].style.color, colours[i], 1e-9)) << i;
    }
    auto shadows = ctx.callsOf(Kind::SetShadow);
    auto cast =
        std::find_if(shadows.begin(), shadows.end(), [](const RecordedCall& s) { return s.shadow.isVisible(); });
    ASSERT_NE(cast, shadows.end());
    // The visible shadow is the inner shadow's design offset (1, −1) with blur 1, unscaled and not
    // lifted.
    EXPECT_EQ(cast->shadow, (Shadow{{1, -1}, 1, {0.219, 0.214, 0.214, 1}}));
    auto modes = ctx.callsOf(Kind::SetBlendMode);
    ASSERT_EQ(modes.size(), 1u);
    // A single blend mode change, source-out, which turns the words into a mask for the inner
    // shadow.
    EXPECT_EQ(modes[0].blendMode, BlendMode::SourceOut);
    EXPECT_EQ(ctx.saveDepth(), 0);
}

TEST(Pictures, DrawingsWithoutAFrameFormPaintAtTheCurrentOriginAndRestoreTheState) {
    for (const char* stem : {"Molecule", "SystemMenuBar", "AnimatePill", "AnimateEye", "AnimateOwl", "AnimateTea"}) {
        const DrawingEntry& e = entry(stem);
        RecordingContext ctx;
        // The pre-existing translation stands in for the caller's state, which the drawing has to
        // leave in place when it returns.
        ctx.translate(5, 7);
        e.draw(ctx);
        EXPECT_EQ(ctx.saveDepth(), 0) << stem;
        // The transform must come back exactly as it was, so a drawing that forgets a restore
        // fails here.
        EXPECT_EQ(ctx.currentTransform(), AffineTransform::translation(5, 7)) << stem;

        // The ink drawn at the canvas origin is compared with the ink drawn on a canvas 10 larger
        // and moved by 10.
        auto atOrigin = coverageRect(render(e.size, 1, e.draw));
        auto moved = coverageRect(render({e.size.width + 10, e.size.height + 10}, 1, [&](Context& c) {
            c.translate(10, 10);
            e.draw(c);
        }));
        ASSERT_TRUE(atOrigin && moved) << stem;
        // Only what lies past the canvas edge at the origin differs.
        EXPECT_TRUE(within(moved->offsetBy(-10, -10), *atOrigin, 1)) << stem;
    }
}

}  // namespace
