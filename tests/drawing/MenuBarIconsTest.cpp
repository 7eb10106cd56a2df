/*
 * Rasterizes the menu-bar status pictures from the drawing catalogue, using rendered from the test
 * support header, and checks their pixels against hand-measured design coordinates. The checks
 * cover the ink box at 1 and 2 pixels per point, the colours of solid parts, ink and holes at
 * chosen points, the pill's gap, running pictures that differ from idle ones only inside the added
 * shape, and framed drawing that scales or centres the design. Design coordinates run with y up,
 * while bitmap rows count down from the top, so every conversion flips y through the canvas or
 * bitmap height.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/DrawingCatalogue.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/CairoContext.h"
#include "tests/drawing/DrawingTestSupport.h"

using namespace platform::graphics;
using drawing::DrawingEntry;

namespace {

// Pixels that any ink of the design rectangle (x0, y0)..(x1, y1) touches,
// within the canvas.
PixelBox pixelsTouched(Size canvas, double scale, double x0, double y0, double x1, double y1) {
    // The canvas size in whole pixels, rounded up. It clamps the box, so ink the coordinates place
    // outside the canvas drops out: the owl's x0 of -0.07 gives floor(-0.07) = -1, clamped to 0.
    const int width = static_cast<int>(std::ceil(canvas.width * scale));
    const int height = static_cast<int>(std::ceil(canvas.height * scale));
    // The y values flip, so y1 gives the top row and y0 the bottom. For a canvas 15 points high at
    // scale 2, y1 = 14.95 gives top floor(0.1) = 0, and y0 = 0.05 gives bottom ceil(29.9) = 30.
    return {std::max(0, static_cast<int>(std::floor(x0 * scale))),
            std::max(0, static_cast<int>(std::floor((canvas.height - y1) * scale))),
            std::min(width, static_cast<int>(std::ceil(x1 * scale))),
            std::min(height, static_cast<int>(std::ceil((canvas.height - y0) * scale)))};
}

// The 0.9 and 0.1 alpha thresholds leave antialiased edge pixels as neither ink nor clear, so
// probe points must sit well inside a part or a hole.
bool isInk(const Bitmap& b, Point p) { return colorAtPoint(b, p).a > 0.9; }
bool isClear(const Bitmap& b, Point p) { return colorAtPoint(b, p).a < 0.1; }

// One row per menu-bar picture, with the ink's design-space extent. The extent may pass the
// canvas, because pixelsTouched clamps it.
struct Extent {
    const char* stem;
    double x0, y0, x1, y1;  // where the artwork's coordinates put the ink
};

// Extents as the coordinates give them; the canvas cuts off what lies beyond.
const Extent kExtents[] = {
    {"PillOff_status", 0, 0, 15, 15},
    {"PillOn_status", 0, 0, 15, 15},
    {"PillEmptyOff_status", 0, 0.05, 15, 14.95},
    {"MoleculeOff_status", 0.11, 0, 31.02, 15},  // the chain's square cap passes the right edge
    {"MoleculeOn_status", 0.11, 0, 31.02, 15},
    {"EyeOff_status", 0, 0, 20, 14.48},  // the 0.3 line adds 0.15 above the lid
    {"EyeOn_status", 0, 0, 20, 14.95},
    {"OwlOn_status", -0.07, 0.33, 19, 14.71},
    {"OwlOff_status", -0.07, 0.33, 19, 14.71},
    {"TavrinOff_status", 0.30, 0, 14.85, 15},
    {"TavrinOn_status", 0.25, -0.07, 14.75, 15},
    {"Kettle_off", 0, 0, 22, 15},
    {"Kettle_on", 0, 0, 22, 15},
    {"SunMoonOff_status", 0, 0, 14.71, 15},
    {"SunMoonOn_status", 0.25, 0, 14.65, 15.32},
    {"Coffee001_On", 0, 0, 22.59, 14.9},
    {"Coffee001_Off", 0, 0, 22.59, 14.9},
    {"Coffee002_On", 0.04, 0.04, 18.94, 14.94},
    {"Coffee002_Off", 0.04, 0.04, 18.94, 14.94},
    {"CoffeePotOn_status", 0, 0.06, 18, 15},
    {"CoffeePotOff_status", 0, 0.06, 18, 15},
    {"Emoji_Off_Dark", 0, 0.11, 15, 14.89},
    {"Emoji_On_Dark", 0, 0, 15, 15},
    {"Words_Off", 0.245, 0.5, 14.755, 14.755},
    {"Words_On", 0.03, 0.02, 14.97, 14.99},
};

TEST(MenuBarIcons, InkCoversWhatTheCoordinatesGiveAtOneAndTwoPixelsPerPoint) {
    // The table must have exactly as many rows as menuBarDrawings, so a picture added to the
    // catalogue without an extent fails here.
    ASSERT_EQ(std::size(kExtents), drawing::menuBarDrawings().size());
    for (const Extent& x : kExtents) {
        const DrawingEntry& e = entry(x.stem);
        for (double scale : {1.0, 2.0}) {
            // A picture that draws nothing yields no box and stops the test for that stem.
            auto box = coverageBox(rendered(e.stem, scale));
            ASSERT_TRUE(box) << x.stem;
            // Exact equality: at both scales the rendered ink must touch exactly the pixels the
            // extent reaches, no more and no fewer.
            EXPECT_EQ(*box, pixelsTouched(e.size, scale, x.x0, x.y0, x.x1, x.y1)) << x.stem << " at " << scale;
        }
    }
}

// Samples at 4 pixels per point, at points deep inside solid parts, so that antialiasing cannot
// lower the alpha.
TEST(MenuBarIcons, MenuBarPicturesAreOpaqueBlackOrNearBlack) {
    const struct {
        const char* stem;
        Point solid;
        Color ink;
    } cases[] = {
        {"PillOff_status", {7.5, 3}, Color::black()},
        {"TavrinOff_status", {7.57, 12.5}, {0.137, 0.122, 0.125, 1}},
        {"Coffee002_Off", {8, 3}, {0.004, 0, 0.008, 1}},
        {"Coffee002_Off", {8, 14.1}, Color::black()},  // the band round the opening
    };
    for (const auto& c : cases) {
        const Color got = colorAtPoint(rendered(c.stem, 4), c.solid);
        EXPECT_NEAR(got.r, c.ink.r, 0.01) << c.stem;
        EXPECT_NEAR(got.g, c.ink.g, 0.01) << c.stem;
        EXPECT_NEAR(got.b, c.ink.b, 0.01) << c.stem;
        // Alpha is compared exactly, not within 0.01, so any translucency in the ink fails.
        EXPECT_EQ(got.a, 1.0) << c.stem;
    }
}

// Points that tell each picture apart from a near miss: holes left open by
// even-odd filling or by contours wound against their outline, gaps, and
// the solid parts around them.
TEST(MenuBarIcons, InkAndHolesAtTellingPoints) {
    // Ink points must be nearly opaque and clear points nearly transparent, as isInk and isClear
    // decide. The two point lists are separate so that a fill-rule slip shows as the wrong one of
    // the two.
    const struct {
        const char* stem;
        std::initializer_list<Point> ink;
        std::initializer_list<Point> clear;
    } cases[] = {
        {"PillOff_status", {{7.5, 3}, {7.5, 12}, {0.6, 6}}, {{7.5, 7.5}, {1, 7.5}, {14, 7.5}}},
        {"PillOn_status", {{3, 7.5}, {12, 7.5}, {6, 0.6}}, {{7.5, 7.5}, {7.5, 1}, {7.5, 14}}},
        // The inside stroke covers the whole oval.
        {"PillEmptyOff_status", {{7.5, 7.5}, {1, 7.5}, {7.5, 14.5}}, {{0.3, 0.3}, {14.7, 14.7}}},
        {"MoleculeOff_status", {{0.8, 7.5}, {16, 12.4}, {24.8, 7}, {28, 12.5}}, {{6.77, 7.5}, {3, 7.5}, {20, 8}}},
        {"MoleculeOn_status", {{0.8, 7.5}, {6.77, 7.5}, {3, 7.5}, {24.8, 7}}, {{20, 8}, {14.5, 3}}},
        {"EyeOff_status", {{10, 3}, {10, 13.8}, {10, 1}, {5.2, 1.5}}, {{10, 8}, {12, 1.5}, {8, 1}}},
        // The highlights and the space between iris and pupil stay open.
        {"EyeOn_status", {{10, 5}, {10, 0.6}, {10, 14.2}, {10, 3}}, {{8.3, 8.6}, {12.35, 4.6}, {10, 12.5}, {2.5, 7}}},
        {"OwlOff_status", {{4.6, 7.5}, {14.3, 7.5}, {1.6, 14.3}}, {{9.47, 5}, {9.47, 14.5}}},
        {"OwlOn_status", {{4.75, 7}, {14.25, 7}, {9.47, 10}}, {{2.6, 7.5}, {16.4, 7.5}, {3.63, 8.06}, {9.47, 5}}},
        {"TavrinOff_status", {{1, 10.2}, {5.3, 7}, {6.55, 4.2}, {7.57, 0.3}}, {{7.57, 9}, {5, 4}, {10.5, 4}}},
        {"TavrinOn_status", {{1, 10.2}, {7.5, 8}, {9.85, 2}, {1, 0.5}}, {{5.2, 8.5}, {9.8, 8.5}, {6.59, 1.01}, {4.55, 2.6}}},
        {"Kettle_off", {{11, 0.6}, {1, 10.6}, {11, 14.5}}, {{11, 5}, {11, 8.5}, {11, 13.13}, {19.5, 7}, {3, 8.5}}},
        {"Kettle_on", {{11, 0.6}, {11, 5}, {6, 4}}, {{11, 8.5}, {11, 13.13}, {19.5, 7}, {5.2, 5}}},
        {"SunMoonOff_status", {{3, 7.5}, {7.9, 1}}, {{10, 9.5}, {14, 8}}},
        {"SunMoonOn_status", {{7.45, 7.7}, {7.45, 13.5}, {7.45, 1.8}, {13.16, 9.5}}, {{7.45, 12.1}, {7.45, 3.2}, {12.7, 11.5}, {14, 7.66}}},
        {"Coffee001_On", {{9.5, 9.9}, {9.5, 5.2}, {9.5, 0.5}, {22.1, 8}}, {{9.5, 3}, {19.6, 8}, {9.5, 13.4}}},
        {"Coffee001_Off", {{9.5, 5.2}, {9.5, 0.5}, {9.5, 14.4}}, {{9.5, 9.9}, {9.5, 3}, {19.6, 8}}},
        {"Coffee002_On", {{8, 3}, {8, 10.4}, {8, 14.1}}, {{8, 12.9}, {16.13, 5.6}}},
        {"Coffee002_Off", {{8, 3}, {8, 14.1}, {18.3, 5.6}}, {{8, 10.4}, {8, 12.9}, {16.13, 5.6}}},
        {"CoffeePotOn_status", {{7, 4}, {7, 0.8}, {6, 12}, {16, 9}}, {{7, 9}, {14.8, 8}}},
        {"CoffeePotOff_status", {{7, 0.8}, {6, 12}, {16, 9}, {0.9, 6}}, {{7, 4}, {7, 9}, {14.8, 8}}},
        // Closed eyes, mouth and the bite for the letters are cut out of the face.
        {"Emoji_Off_Dark", {{3, 3}, {7.39, 1}, {6.8, 12.2}, {13.4, 13.6}}, {{4.67, 6.1}, {7.39, 3.02}, {6, 9}, {11.5, 6}}},
        {"Emoji_On_Dark", {{9.7, 3.6}, {9.87, 9.3}, {7.5, 12.5}}, {{11.3, 3.5}, {9.87, 10.4}, {7.5, 3.9}, {4.0, 7.3}}},
        {"Words_Off", {{5.5, 1}, {4, 14}, {12, 5.8}, {4.1, 11}}, {{2, 11}, {4.3, 3}, {10, 8.5}}},
        {"Words_On", {{1.5, 1.5}, {7.5, 1.5}, {13.5, 1.5}, {1.5, 10}, {13.5, 14.5}}, {{1.5, 3.8}, {4.5, 10}, {10.5, 6}}},
    };
    for (const auto& c : cases) {
        // Scale 4 keeps most probe points clear of the one-pixel antialiasing band.
        const Bitmap& b = rendered(c.stem, 4);
        for (Point p : c.ink) EXPECT_TRUE(isInk(b, p)) << c.stem << " ink at " << p.x << ", " << p.y;
        for (Point p : c.clear) EXPECT_TRUE(isClear(b, p)) << c.stem << " clear at " << p.x << ", " << p.y;
    }
}

TEST(MenuBarIcons, PillGapRunsAcrossTheWholeDisc) {
    const Bitmap& off = rendered("PillOff_status", 2);
    const Bitmap& on = rendered("PillOn_status", 2);
    // The gap is y 6.5 to 8.5 when idle, x 6.5 to 8.5 while running: rows
    // (columns) 13 to 16 at two pixels per point.
    for (int i = 0; i < 30; ++i) {
        // A gap from 6.5 to 8.5 points covers pixels 13 to 16 at scale 2 (6.5 × 2 = 13, 8.5 × 2 =
        // 17, exclusive). The flip of y, (15 − 8.5) × 2 = 13, lands on the same rows because the
        // gap sits at the centre. The index i spans 30 pixels, the whole 15-point disc.
        for (int gap = 13; gap <= 16; ++gap) {
            EXPECT_EQ(off.alphaAt(i, gap), 0) << i << ", " << gap;
            EXPECT_EQ(on.alphaAt(gap, i), 0) << gap << ", " << i;
        }
    }
    // The pixels just beyond each side of the gap are fully opaque, so the gap is exactly four
    // pixels wide and not wider.
    EXPECT_EQ(off.alphaAt(15, 12), 255);
    EXPECT_EQ(off.alphaAt(15, 17), 255);
    EXPECT_EQ(on.alphaAt(12, 15), 255);
    EXPECT_EQ(on.alphaAt(17, 15), 255);
}

// Each case pairs an idle picture with its running one and gives, in design points, the box of the
// shape the running picture adds.
TEST(MenuBarIcons, RunningPicturesOnlyAddTheirContents) {
    // Outside the added shape's box, the running picture has the idle one's pixels.
    const struct {
        const char* off;
        const char* on;
        Rect added;
    } cases[] = {
        {"MoleculeOff_status", "MoleculeOn_status", {0.11, 0, 13.32, 15}},
        {"Kettle_off", "Kettle_on", {5.52, 1.87, 11.04, 5.63}},
        {"CoffeePotOff_status", "CoffeePotOn_status", {2.2, 2.5, 9.3, 5.25}},
        {"Coffee001_Off", "Coffee001_On", {2.21, 6.87, 14.71, 6.09}},
        {"Coffee002_Off", "Coffee002_On", {2.59, 7.33, 10.85, 5}},
    };
    // At scale 2 the box grows by 1 / scale, one pixel on every side, to allow for antialiased
    // bleed past the added shape.
    constexpr double scale = 2;
    for (const auto& c : cases) {
        const Bitmap& off = rendered(c.off, scale);
        const Bitmap& on = rendered(c.on, scale);
        ASSERT_EQ(off.width, on.width);
        int differing = 0;
        int differingInside = 0;
        for (int y = 0; y < off.height; ++y) {
            for (int x = 0; x < off.width; ++x) {
                if (off.pixel(x, y) == on.pixel(x, y)) continue;
                // The pixel centre is converted to design points, with y flipped through the
                // bitmap height, to be compared with the design-space box.
                const Point p{(x + 0.5) / scale, (off.height - y - 0.5) / scale};
                const Rect grown = c.added.insetBy(-1 / scale, -1 / scale);
                (grown.contains(p) ? differingInside : differing) += 1;
            }
        }
        // A zero count outside the box means the running picture changes nothing else. A non-zero
        // count inside means it really adds something.
        EXPECT_EQ(differing, 0) << c.on;
        EXPECT_GT(differingInside, 0) << c.on;
    }
}

TEST(MenuBarIcons, ResizableFormsScaleTheDesign) {
    // Into a frame of twice the canvas with Fit: the design at twice its size.
    for (const char* stem : {"SunMoonOn_status", "Coffee001_On", "Emoji_On_Dark", "Words_Off"}) {
        const DrawingEntry& e = entry(stem);
        ASSERT_TRUE(e.drawWithFrame) << stem;
        const Size doubled{e.size.width * 2, e.size.height * 2};
        // A scale-1 context twice the canvas size, filled with Fit, must match the scale-2 render
        // byte for byte. This shows the framed path scales the design rather than redrawing it
        // differently.
        CairoContext ctx(static_cast<int>(doubled.width), static_cast<int>(doubled.height), 1);
        e.drawWithFrame(ctx, {0, 0, doubled.width, doubled.height}, IconResizingFit);
        EXPECT_EQ(ctx.bitmap().pixels, rendered(e.stem, 2).pixels) << stem;
    }
    // The sun's upward ray then reaches 30.64, above the 30-point frame.
    const DrawingEntry& sun = entry("SunMoonOn_status");
    // The 30 × 40 context leaves ten points above the 30-point frame. The ray's 15.32 doubles to
    // 30.64, its pixel edge rounds up to 31, and this shows drawWithFrame does not clip to the
    // frame.
    CairoContext big(30, 40, 1);
    sun.drawWithFrame(big, {0, 0, 30, 30}, IconResizingFit);
    const auto top = coverageRect(big.bitmap());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->maxY(), 31);

    // A frame twice as wide with Fit keeps the design size, centred: 11.5 to the right.
    const DrawingEntry& cup = entry("Coffee001_On");
    // 92 × 30 pixels at scale 2 is 46 × 15 points. Fit takes the smaller ratio, 1 from the height,
    // so the design keeps its size and is centred in the extra width. The 11.5-point shift is 23
    // pixels.
    CairoContext wide(92, 30, 2);
    cup.drawWithFrame(wide, {0, 0, 46, 15}, IconResizingFit);
    const Bitmap moved = wide.bitmap();
    const Bitmap& plain = rendered(cup.stem, 2);
    for (int y = 0; y < plain.height; ++y) {
        // Rows are compared unshifted because the frame height equals the canvas height.
        for (int x = 0; x < plain.width; ++x) ASSERT_EQ(moved.pixel(x + 23, y), plain.pixel(x, y)) << x << ", " << y;
    }
    const auto box = coverageBox(moved);
    ASSERT_TRUE(box);
    // The ink box must lie within the shifted span, so nothing is drawn left of the offset or past
    // the picture's width.
    EXPECT_GE(box->left, 23);
    EXPECT_LE(box->right, 23 + plain.width);
}

}  // namespace
