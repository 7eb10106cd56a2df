/*
 * Checks the welcome window's menu and thank-you illustrations, dark and light, in two ways. Pixel
 * tests rasterize each drawing once through the shared helpers. They then either find the box of
 * pixels near a colour inside a search window, or read the colour at one point, and compare with
 * design-space values. Recording tests collect every FillPath with its transform applied, so the
 * twins' outlines can be compared exactly and in drawing order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drawing/DrawingCatalogue.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/RecordingContext.h"
#include "tests/drawing/DrawingTestSupport.h"

// The menu and thank-you illustrations of the welcome window, dark and
// light: where their floor rule, panels, highlight and text lines lie and in
// which colours, what covers what, and that the two appearances paint the
// same outlines.

using namespace platform::graphics;
using Kind = RecordedCall::Kind;

namespace {

// Colours are RGBA in 0..1. kClear stands for pixels that nothing painted.
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kFloorDark{0.259, 0.259, 0.259, 1};
constexpr Color kFloorLight{0.835, 0.835, 0.835, 1};
constexpr Color kHighlight{0.078, 0.376, 0.808, 1};
constexpr Color kMenuTextLight{0.165, 0.165, 0.165, 1};
constexpr Color kPalm{1, 0.784, 0.624, 1};
// The per-channel slack passed to near, so that antialiased or rounded samples still match.
constexpr double kColourTolerance = 0.012;

// Whole pixels only: an edge may sit up to a pixel inside the shape's exact
// outline where it cuts a pixel.
TEST(WelcomeMenuAndThankYou, PartsLieInTheirBoxesInTheirColours) {
    struct Case {
        const char* stem;
        const char* part;
        // The search window keeps the same colour elsewhere in the picture from widening the found
        // box.
        Rect window;  // where to look
        Color colour;
        // The exact design-space box of the part, clipped to the window where the window is
        // narrower.
        Rect expected;
    };
    const Case cases[] = {
        {"KorvMenuDark", "floor rule", {0, 0, 2692, 25}, kFloorDark, {0.18, 20.46, 2691.65, 4.17}},
        {"KorvMenuDark", "highlight", {1700, 630, 100, 100}, kHighlight, {1714.24, 641.54, 71.11, 71.11}},
        {"KorvMenuDark", "menu panel across", {1700, 300, 560, 10}, {0.153, 0.153, 0.153, 1}, {1713.63, 300, 525.71, 10}},
        {"KorvMenuDark", "menu panel down", {2000, 80, 10, 580}, {0.153, 0.153, 0.153, 1}, {2000, 92.60, 10, 548.94}},
        {"KorvMenuDark", "the ink of \"Hours\"", {1770, 480, 100, 35}, kWhite, {1780.91, 486.39, 75.53, 21.45}},
        {"KorvMenuDark", "screen", {300, 0, 700, 660}, {0.329, 0.333, 0.329, 1}, {326.65, 24.63, 673.35, 616.94}},
        {"KorvMenuLight", "floor rule", {0, 0, 2692, 25}, kFloorLight, {0.18, 19.95, 2691.65, 4.17}},
        {"KorvMenuLight", "highlight", {1700, 630, 100, 100}, kHighlight, {1714.24, 641.54, 71.11, 71.11}},
        {"KorvMenuLight", "menu panel across", {1700, 300, 560, 10}, {0.867, 0.867, 0.867, 1}, {1715.63, 300, 525.71, 10}},
        {"KorvMenuLight", "menu panel down to the bar", {2000, 80, 10, 580}, {0.867, 0.867, 0.867, 1},
         {2000, 92.60, 10, 547.94}},
        {"KorvMenuLight", "the ink of \"Hours\"", {1770, 480, 100, 35}, kMenuTextLight, {1782.91, 486.39, 75.53, 21.45}},
        {"KissDark", "floor rule", {0, 0, 2692, 25}, kFloorDark, {0.18, 20.46, 2691.65, 4.17}},
        {"KissDark", "left eye", {1200, 611, 90, 60}, {0.275, 0.275, 0.286, 1}, {1233.5, 613.07, 44.6, 44.5}},
        {"KissLight", "floor rule", {0, 0, 2692, 25}, kFloorLight, {0.18, 20.46, 2691.65, 4.17}},
        {"KissLight", "right eye", {1400, 611, 70, 60}, {0.275, 0.275, 0.286, 1}, {1412.4, 613.07, 44.6, 44.5}},
    };
    // boundsWhere reports whole pixels, so within allows 1.2 units against the exact box.
    for (const Case& c : cases) {
        auto found =
            boundsWhere(rendered(c.stem), c.window, [&](Color p) { return near(p, c.colour, kColourTolerance); });
        ASSERT_TRUE(found) << c.stem << " " << c.part;
        EXPECT_TRUE(within(*found, c.expected, 1.2))
            << c.stem << " " << c.part << ": found " << describe(*found) << ", expected " << describe(c.expected);
    }
}

// Each probe sits where shapes overlap and must show the colour of whichever shape was drawn last.
TEST(WelcomeMenuAndThankYou, LaterShapesCoverEarlierOnes) {
    struct Case {
        const char* stem;
        const char* what;
        Point at;
        Color colour;
        // Set to 2 where the probed feature is thinner than a 1x pixel, such as the black line at
        // y 641.1.
        double scale = 1;
    };
    const Case cases[] = {
        {"KorvMenuDark", "the camera dot on the bezel", {1347.5, 749.34}, {0.067, 0.275, 0.514, 1}},
        {"KorvMenuDark", "the bezel beside the camera", {1347.5, 760}, {0.09, 0.09, 0.09, 1}},
        {"KorvMenuDark", "the pill white on the highlight", {1750.05, 665}, kWhite},
        {"KorvMenuDark", "the highlight in the pill's gap", {1750.05, 678.0}, kHighlight},
        {"KorvMenuDark", "the floor rule over the lid's foot", {1000, 22.5}, kFloorDark},
        {"KorvMenuDark", "the first separator to the panel's edge", {2238.8, 351.5}, {0.294, 0.294, 0.294, 1}},
        {"KorvMenuLight", "the bar over the panel's top", {2000, 643}, {0.902, 0.902, 0.902, 1}},
        {"KorvMenuLight", "the black line under the bar", {800, 641.1}, kBlack, 2},
        {"KorvMenuLight", "the panel's rim beside its body", {1714.6, 300}, {0.416, 0.416, 0.416, 1}},
        {"KorvMenuLight", "the screen below the bar", {800, 640.2}, {0.925, 0.925, 0.925, 1}, 2},
        {"KissDark", "the heart", {1300, 700}, {1, 0.239, 0.263, 1}},
        {"KissDark", "the heart's shade", {1560, 650}, {0.843, 0.18, 0.18, 1}},
        {"KissDark", "the floor rule over a wrist", {1450, 22.5}, kFloorDark},
        {"KissDark", "the right palm", {1450, 150}, kPalm},
        {"KissDark", "the left palm", {2 * 1345.83 - 1450, 150}, kPalm},
        {"KissLight", "nothing under the heart's tip", {1345.23, 383}, kClear},
        {"KissLight", "nothing left of the clip", {950, 300}, kClear},
    };
    for (const Case& c : cases) {
        Color found = colorAtPoint(rendered(c.stem, c.scale), c.at);
        EXPECT_TRUE(near(found, c.colour, kColourTolerance)) << c.stem << ": " << c.what << " is " << describe(found);
    }
}

TEST(WelcomeMenuAndThankYou, TheThankYouArtworkStaysInsideItsClipSquare) {
    for (const char* stem : {"KissDark", "KissLight"}) {
        // Any pixel with nonzero alpha from y 25 upward must lie inside the clip square, within 1
        // unit.
        auto ink = boundsWhere(rendered(stem), {0, 25, 2692, 809}, [](Color p) { return p.a > 0; });
        ASSERT_TRUE(ink) << stem;
        EXPECT_TRUE(within(*ink, {952.9, 25, 785.89, 779.05}, 1.0)) << stem << ": " << describe(*ink);
    }
}

// The fills of a recording in design space, with their colours.
struct Fill {
    // One recorded fill: its path already moved into design space by the call's transform, and its
    // colour.
    BezierPath path;
    Color colour;
};

// Draws the named drawing into a RecordingContext and keeps its FillPath calls in drawing order.
// The stem must name an existing catalogue entry.
std::vector<Fill> fillsOf(const char* stem) {
    RecordingContext ctx;
    drawing::findDrawing(stem)->draw(ctx);
    std::vector<Fill> out;
    for (const RecordedCall& c : ctx.callsOf(Kind::FillPath)) out.push_back({c.path.transformed(c.transform), c.color});
    return out;
}

TEST(WelcomeMenuAndThankYou, TheTwinsPaintTheSameOutlines) {
    // The thank-you twins differ in the floor rule's grey only.
    std::vector<Fill> dark = fillsOf("KissDark");
    std::vector<Fill> light = fillsOf("KissLight");
    ASSERT_EQ(dark.size(), 23u);
    ASSERT_EQ(light.size(), dark.size());
    for (size_t i = 0; i < dark.size(); ++i) {
        EXPECT_EQ(dark[i].path, light[i].path) << "fill " << i;
        // Colours must be equal exactly when i + 1 < 23, so fills 0 to 21 match and only the 23rd
        // differs.
        EXPECT_EQ(dark[i].colour == light[i].colour, i + 1 < dark.size()) << "fill " << i;
    }

    // The menu's lettering, signs, arrows and dots: the light ones are the
    // dark ones moved 2 units right, in the same order.
    auto menuInk = [](const char* stem, Color ink) {
        std::vector<BezierPath> out;
        for (const Fill& f : fillsOf(stem)) {
            Rect b = f.path.bounds();
            if (f.colour == ink && b.minX() > 1740 && b.maxY() < 641) out.push_back(f.path);
        }
        return out;
    };
    std::vector<BezierPath> darkInk = menuInk("KorvMenuDark", kWhite);
    std::vector<BezierPath> lightInk = menuInk("KorvMenuLight", kMenuTextLight);
    ASSERT_GT(darkInk.size(), 180u);
    ASSERT_EQ(lightInk.size(), darkInk.size());
    // Only the end points are compared after the shift, within 1e-9. Curve controls are not
    // checked here.
    const AffineTransform right2 = AffineTransform::translation(2, 0);
    for (size_t i = 0; i < darkInk.size(); ++i) {
        const BezierPath shifted = darkInk[i].transformed(right2);
        const auto& moved = shifted.elements();
        const auto& twin = lightInk[i].elements();
        ASSERT_EQ(moved.size(), twin.size()) << "shape " << i;
        for (size_t k = 0; k < moved.size(); ++k) {
            EXPECT_NEAR(moved[k].point.x, twin[k].point.x, 1e-9) << "shape " << i;
            EXPECT_NEAR(moved[k].point.y, twin[k].point.y, 1e-9) << "shape " << i;
        }
    }
}

}  // namespace
