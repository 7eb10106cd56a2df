/*
 * Renders four welcome illustrations and checks them against fixed design-space expectations in
 * three ways. The first test finds, inside a search window, the box of whole pixels near a given
 * colour and compares it with the shape's visible box. The second samples colours at single points
 * where layering decides what shows. The third records the draw calls to count fills, rule out
 * strokes, text and gradients, and locate the floor rule's fill. All colour comparisons share one
 * tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "drawing/DrawingCatalogue.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/RecordingContext.h"
#include "tests/drawing/DrawingTestSupport.h"

// The features and more-features illustrations of the welcome window, dark
// and light: where their floor rule, devices, window parts and text lines
// lie and in which colours, and how many shapes each paints.

using namespace platform::graphics;
using Kind = RecordedCall::Kind;

namespace {

// On a 0 to 1 channel, 0.006 is about 1.5 steps of 255.
constexpr double kColourTolerance = 0.006;  // finer than the nearest two greys of a palette

// Design-space bounds of the whole pixels inside `window` painted in `colour`.
std::optional<Rect> boundsOf(const Bitmap& b, Rect window, Color colour) {
    // The window keeps other shapes of the same colour out of the box: the display body and the
    // drive case share one colour, as do the two light screens.
    return boundsWhere(b, window, [&](Color p) { return near(p, colour, kColourTolerance); });
}

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kClear{0, 0, 0, 0};
// Floor rule colours for the dark and light pictures, also used to pick out the rule's fill among
// the recorded calls.
constexpr Color kFloorDark{0.259, 0.259, 0.259, 1};
constexpr Color kFloorLight{0.835, 0.835, 0.835, 1};
constexpr Color kTextGrey{0.157, 0.157, 0.157, 1};

// Whole pixels only: an edge may sit up to a pixel inside the shape's exact
// box, and text ink within 1.5 (its round tops and dots are thin at 1x).
constexpr double kEdge = 1.0;
constexpr double kInk = 1.5;

// Each row names a picture, a colour, a search window and the visible box expected there; text
// rows use the looser ink tolerance.
TEST(WelcomeFeatures, EachColourCoversTheBoxOfItsShape) {
    struct Case {
        const char* stem;
        const char* what;
        Color colour;
        Rect window;    // where to look for the colour
        Rect expected;  // the visible part of the shape
        double tolerance;
    };
    // Boxes marked above the floor start at y 24.63, the top of the floor rule (20.46 + 4.17). The
    // dark first picture's rule is 2658.82 wide here: its recorded width 2691.65 from x 33.18 is
    // cut at x 2692, the right edge of the search window. The table frame and selection panel
    // start at their windows' lower edges (30 and 655), so the window cuts those boxes.
    const Case cases[] = {
        // The devices stand on a rule that starts 33 units in and runs past the right edge.
        {"KorvFeatures01Dark", "floor rule", kFloorDark, {0, 19, 2692, 6}, {33.18, 20.46, 2658.82, 4.17}, kEdge},
        {"KorvFeatures01Dark", "display body", {0.075, 0.078, 0.082, 1}, {500, 90, 1150, 700},
         {538.03, 110.39, 1077.15, 645.35}, kEdge},
        {"KorvFeatures01Dark", "drive case above the floor", {0.075, 0.078, 0.082, 1}, {150, 0, 320, 300},
         {178.19, 24.63, 261.6, 250.25}, kEdge},
        {"KorvFeatures01Dark", "laptop lid rim above the floor", {0.31, 0.314, 0.329, 1}, {1700, 0, 820, 540},
         {1715.67, 24.63, 776.76, 490.06}, kEdge},
        {"KorvFeatures01Dark", "front window's title bar", {0.231, 0.231, 0.231, 1}, {1000, 480, 560, 40},
         {1023.04, 490.3, 520.84, 20.25}, kEdge},
        {"KorvFeatures01Light", "floor rule", kFloorLight, {0, 19, 2692, 6}, {0.18, 20.46, 2691.65, 4.17}, kEdge},
        {"KorvFeatures01Light", "display screen", {0.925, 0.925, 0.925, 1}, {550, 130, 1050, 600},
         {561.81, 138.7, 1029.61, 579.82}, kEdge},
        {"KorvFeatures01Light", "laptop screen above the floor", {0.925, 0.925, 0.925, 1}, {1730, 0, 750, 500},
         {1740.39, 24.63, 726.53, 452.29}, kEdge},
        {"KorvFeatures01Light", "drive face below its strip", {0.216, 0.216, 0.216, 1}, {150, 0, 320, 300},
         {195.38, 24.63, 227.25, 215.36}, kEdge},

        {"KorvFeatures02Dark", "floor rule", kFloorDark, {0, 19, 2692, 6}, {0.18, 20.46, 2691.65, 4.17}, kEdge},
        {"KorvFeatures02Dark", "close button", {1, 0.357, 0.322, 1}, {390, 765, 60, 55},
         {398.33, 774.43, 34.87, 34.87}, kEdge},
        {"KorvFeatures02Dark", "separator", {0, 0, 0, 1}, {370, 590, 1960, 15}, {376.34, 598.85, 1939.48, 2.08},
         kEdge},
        {"KorvFeatures02Dark", "table frame", {0.247, 0.247, 0.247, 1}, {580, 30, 1530, 420},
         {588.59, 30, 1514.58, 412.94}, kEdge},
        {"KorvFeatures02Dark", "\"Enable Triggers\"", kWhite, {640, 485, 280, 50}, {645.91, 492.71, 261.22, 35.18},
         kInk},
        {"KorvFeatures02Dark", "row 1's name", kWhite, {595, 318, 1280, 48}, {601.24, 325.03, 443.69, 30.46}, kInk},
        {"KorvFeatures02Dark", "\"Statistics\"", kWhite, {2140, 610, 160, 45}, {2153.73, 621.55, 137.74, 24.47},
         kInk},
        {"KorvFeatures02Light", "floor rule", kFloorLight, {0, 19, 2692, 6}, {0.18, 20.46, 2691.65, 4.17}, kEdge},
        {"KorvFeatures02Light", "row 1's checkbox face", {0, 0.478, 0.996, 1}, {1875, 310, 60, 60},
         {1884.62, 321.53, 40.55, 40.55}, kEdge},
        // Above the labels, whose soft edges pass through the panel's grey.
        {"KorvFeatures02Light", "selection panel", {0.749, 0.749, 0.749, 1}, {675, 655, 170, 115},
         {684.79, 655, 145.83, 104.89}, kEdge},
        {"KorvFeatures02Light", "\"Trigger Name\"", kTextGrey, {600, 380, 215, 45}, {606.23, 388.98, 197.93, 30.36},
         kInk},
        {"KorvFeatures02Light", "row 6's name", kTextGrey, {595, 45, 1280, 45}, {601.24, 52.28, 706.05, 30.46}, kInk},
        {"KorvFeatures02Light", "\"Rizor Avude\"", kTextGrey, {835, 610, 180, 45}, {846.9, 621.56, 153.52, 24.44},
         kInk},
    };
    // The found box must lie within the row's tolerance of the expected box; on failure the
    // message prints the box that was found.
    for (const Case& c : cases) {
        auto found = boundsOf(rendered(c.stem), c.window, c.colour);
        ASSERT_TRUE(found) << c.stem << " " << c.what;
        EXPECT_TRUE(within(*found, c.expected, c.tolerance)) << c.stem << " " << c.what << ": " << describe(*found);
    }
}

TEST(WelcomeFeatures, ColoursAtTellingPoints) {
    struct Case {
        const char* stem;
        const char* what;
        Point at;
        Color colour;
    };
    // Points sit where layering decides the colour. Here x 15 lies left of the dark rule's start
    // at 33.18, and y 109.4 and 111.5 lie on either side of the display body's lower edge at
    // 110.39, found in the first test.
    const Case cases[] = {
        {"KorvFeatures01Dark", "no floor rule left of x 33", {15, 22.5}, kClear},
        {"KorvFeatures01Light", "the floor rule from the left edge", {15, 22.5}, kFloorLight},
        {"KorvFeatures01Dark", "no background", {100, 600}, kClear},
        {"KorvFeatures01Dark", "front window's title bar over the back window", {1125, 500}, {0.231, 0.231, 0.231, 1}},
        {"KorvFeatures01Light", "front window's title bar over the back window", {1125, 500}, {0.839, 0.839, 0.839, 1}},
        {"KorvFeatures01Light", "drive face over its underlay", {300, 150}, {0.216, 0.216, 0.216, 1}},
        // The cables show between the display's lower edge and the floor.
        {"KorvFeatures01Dark", "left cable under the display", {798.7, 109.4}, {0.031, 0, 0, 1}},
        {"KorvFeatures01Light", "right cable under the display", {1358, 109.4}, {0.031, 0, 0, 1}},
        {"KorvFeatures01Dark", "display body above the cable", {798.7, 111.5}, {0.075, 0.078, 0.082, 1}},
        {"KorvFeatures01Dark", "lowest activity light", {401.6, 42.7}, {0.62, 0.847, 0.02, 1}},
        {"KorvFeatures02Dark", "highlight beside the Triggers tile", {700, 700}, {0.325, 0.325, 0.325, 1}},
        {"KorvFeatures02Light", "highlight beside the Triggers tile", {700, 700}, {0.749, 0.749, 0.749, 1}},
        {"KorvFeatures02Dark", "spindle in the platter's middle", {924.7, 709.9}, {0.157, 0.157, 0.157, 1}},
        {"KorvFeatures02Dark", "hub round the spindle", {916, 705}, {0.533, 0.51, 0.51, 1}},
        {"KorvFeatures02Dark", "badge over the tile's corner", {1310, 735}, {1, 0.345, 0.345, 1}},
        {"KorvFeatures02Light", "tick on row 3's face", {1908.8, 232.1}, {0.867, 0.906, 0.976, 1}},
        {"KorvFeatures02Dark", "the cut-off seventh row", {1000, 33}, {0.118, 0.118, 0.118, 1}},
        {"KorvFeatures02Light", "the cut-off seventh row", {1000, 33}, kWhite},
    };
    for (const Case& c : cases) {
        Color found = colorAtPoint(rendered(c.stem), c.at);
        // A point passes when its colour is within the shared tolerance, so kClear rows require
        // that nothing is painted there.
        EXPECT_TRUE(near(found, c.colour, kColourTolerance)) << c.stem << " " << c.what << ": " << describe(found);
    }
}

// One fill per shape; the dark pictures end with their floor rule.
TEST(WelcomeFeatures, PaintEveryShapeOnceAndTheFloorRuleWhereItBelongs) {
    struct Case {
        const char* stem;
        size_t fills;
        Rect floorRule;
        Color floorColour;
        bool floorRuleLast;
    };
    // Only the light second picture paints something after its floor rule; the first pictures'
    // rules start at different points, 33.18 for dark and 0.18 for light.
    const Case cases[] = {
        {"KorvFeatures01Dark", 43, {33.18, 20.46, 2691.65, 4.17}, kFloorDark, true},
        {"KorvFeatures01Light", 44, {0.18, 20.46, 2691.65, 4.17}, kFloorLight, true},
        {"KorvFeatures02Dark", 377, {0.18, 20.46, 2691.65, 4.17}, kFloorDark, true},
        {"KorvFeatures02Light", 377, {0.18, 20.46, 2691.65, 4.17}, kFloorLight, false},
    };
    for (const Case& c : cases) {
        RecordingContext ctx;
        // Drawing into a RecordingContext without a scale records every fill with its path and
        // colour.
        drawing::findDrawing(c.stem)->draw(ctx);
        auto fills = ctx.callsOf(Kind::FillPath);
        EXPECT_EQ(fills.size(), c.fills) << c.stem;
        // No strokes, text or gradients may be used, so every shape, text included, is a filled
        // path and the fill counts cover everything painted.
        EXPECT_EQ(ctx.count(Kind::StrokePath) + ctx.count(Kind::Text) + ctx.count(Kind::LinearGradient), 0u);
        auto isFloorRule = [&](const RecordedCall& f) {
            // Path and colour must be exactly equal, so the rule must be recorded as this
            // rectangle to full precision.
            return f.path == BezierPath::rect(c.floorRule) && f.color == c.floorColour;
        };
        // A count of one also rules out painting the rule twice.
        EXPECT_EQ(std::count_if(fills.begin(), fills.end(), isFloorRule), 1) << c.stem;
        // Guards the call to back() below, which needs at least one fill.
        ASSERT_FALSE(fills.empty());
        EXPECT_EQ(isFloorRule(fills.back()), c.floorRuleLast) << c.stem;
    }
}

}  // namespace
