/*
 * Builds each outline of the features illustration as a fresh path and paints them back to front
 * in one fixed order, so a later fill covers an earlier one wherever they overlap. The builders
 * share no state; paintFeatures calls each once and fills the result straight away. Hand-drawn
 * outlines go through evenOdd before they are returned. The three windows share one painter that
 * takes their sheet colours from the Appearance and the button colours from fixed constants. The
 * floor rule is painted last.
 */
#include "drawing/welcome/KorvFeatures01Shapes.h"

#include "drawing/PathShapes.h"
#include "drawing/welcome/RoundedOutlines.h"
#include "drawing/welcome/WelcomeFrame.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace drawing::welcome::features01 {

namespace {

// Buttons 11.2 across sit side by side on one line of the title bar.
std::array<BezierPath, 3> windowButtons(std::array<double, 3> lefts, double bottom, double diameter) {
    // Each oval's box has its lower-left corner at (lefts[i], bottom), so all three buttons share
    // one baseline; in the laptop window 1868 − 1849.84 = 18.16 between lefts, minus the 11.17
    // diameter, leaves about 7 between buttons.
    std::array<BezierPath, 3> buttons;
    for (size_t i = 0; i < lefts.size(); ++i) buttons[i] = BezierPath::oval({lefts[i], bottom, diameter, diameter});
    return buttons;
}

// A cubic segment: where it ends and its two control points.
struct Curve {
    // Kept in this order because cable hands the fields to curveTo as (end, control1, control2).
    Point end;
    Point control1;
    Point control2;
};

// Each cable leaves the display's back, sweeps out to its widest point (where
// it runs upright) and comes down to a slanted cut on the floor. The outer
// edge goes down, the inner edge back up to where the outer one began.
BezierPath cable(Point top, Curve outerToWidest, Curve outerToFloor, Point cutEnd, Curve innerToWidest,
                 Curve innerToTop) {
    // For the right cable the outer edge reaches the floor at (1486.95, 21.1), the cut runs to
    // (1499.48, 22.54), and the inner edge climbs back to (1486.75, 402.48); the final lineTo
    // closes the short step at the back to (1479.89, 408.27).
    BezierPath path;
    path.moveTo(top);
    for (const Curve& curve : {outerToWidest, outerToFloor}) path.curveTo(curve.end, curve.control1, curve.control2);
    path.lineTo(cutEnd);
    for (const Curve& curve : {innerToWidest, innerToTop}) path.curveTo(curve.end, curve.control1, curve.control2);
    path.lineTo(top);
    path.close();
    return evenOdd(path);
}

}  // namespace

// The outer edge is widest at x 1307.5 and the inner one at 1319.55, so this cable is about 12
// across there; the left cable's widest points, 861.92 and 851.62, make it about 10.3 across.
BezierPath rightCable() {
    return cable({1479.89, 408.27}, {{1307.5, 216.08}, {1382.3, 393.1}, {1307.5, 312.4}},
                 {{1486.95, 21.1}, {1307.5, 129.04}, {1385.93, 61.51}}, {1499.48, 22.54},
                 {{1319.55, 216.08}, {1401.83, 61.14}, {1319.55, 132.08}},
                 {{1486.75, 402.48}, {1319.55, 306.2}, {1392.4, 386.5}});
}

BezierPath leftCable() {
    return cable({714.59, 431.19}, {{861.92, 239}, {803.6, 419.7}, {861.92, 335.2}},
                 {{644.47, 21.31}, {861.92, 136.04}, {768.37, 56.11}}, {633.94, 23.57},
                 {{851.62, 239}, {753.8, 56.5}, {851.62, 139.56}},
                 {{708.72, 425.4}, {851.62, 329.5}, {795.2, 412.3}});
}

// Only the top corners are rounded; the bottom edge at y 22.55 is the same as the bezel's and the
// screen's.
BezierPath laptopLidRim() {
    return evenOdd(roundedOutline({1715.67, 22.55, 776.76, 492.14}, 29.1, 29.1, kTopCorners));
}

// The upper part spans y 232.54 to 509.49 and the lower one 22.55 to 322.23, so the lower one
// covers the upper one's rounded bottom corners, leaving a face with rounded top corners and
// square bottom ones.
BezierPath laptopBezelUpper() { return BezierPath::roundedRect({1721.55, 232.54, 765, 276.95}, 24.8, 24.8); }
BezierPath laptopBezelLower() { return BezierPath::rect({1721.5, 22.55, 765.1, 299.68}); }
BezierPath laptopScreen() { return BezierPath::rect({1740.39, 22.55, 726.53, 454.37}); }

DeviceWindow laptopWindow() {
    DeviceWindow window;
    window.body = evenOdd(roundedOutline({1842.29, 81.35, 518.33, 331.79}, 5.83, 5.82, kAllCorners));
    window.tiles = {
        BezierPath::roundedRect({1854.83, 228.22, 159.55, 152.25}, 15.2, 15.2),
        BezierPath::roundedRect({2026.85, 228.23, 153.6, 152.25}, 15.2, 15.2),
        BezierPath::roundedRect({2192.98, 228.23, 155.15, 152.25}, 15.2, 15.2),
        BezierPath::roundedRect({1854.8, 93.84, 493.3, 121.9}, 13.2, 13.2),
    };
    // The bar's top, 392.98 + 20.16 = 413.14, is the body's top, 81.35 + 331.79, so the bar caps
    // the body exactly.
    window.titleBar = evenOdd(roundedOutline({1842.3, 392.98, 518.31, 20.16}, 5.82, 5.82, kTopCorners));
    window.buttons = windowButtons({1849.84, 1868, 1886.16}, 397.48, 11.17);
    return window;
}

// The case stands on a floor that falls slightly to the right: its sides
// bend a little in their lowest stretch to meet it.
BezierPath driveCase() {
    // The top corners are quarter turns 24.15 across. The bottom runs from (178.36, 22.55) to
    // (439.49, 21.31), 1.24 lower on the right, which is why each side ends in a short curve
    // rather than a corner.
    BezierPath path;
    path.moveTo({439.79, 250.73});
    appendQuarterTurn(path, {439.79, 274.88}, {439.79, 250.73}, {415.64, 274.88});
    path.lineTo({202.34, 274.88});
    appendQuarterTurn(path, {178.19, 274.88}, {202.34, 274.88}, {178.19, 250.73});
    path.lineTo({178.19, 44.61});
    path.curveTo({178.36, 22.55}, {178.19, 37.26}, {178.3, 29.9});
    path.lineTo({439.49, 21.31});
    path.curveTo({439.79, 44.61}, {439.49, 29.08}, {439.74, 36.84});
    path.lineTo({439.79, 250.73});
    path.close();
    return evenOdd(path);
}

// Filled twice in the light picture, first as the underlay and then as the face.
BezierPath driveFrontPanel() { return BezierPath::roundedRect({195.38, 22.6, 227.25, 232.05}, 6, 6); }

BezierPath driveTopStrip() {
    // The strip's top, 239.99 + 14.63 = 254.62, lines up with the front panel's top, 22.6 + 232.05
    // = 254.65.
    return evenOdd(roundedOutline({195.37, 239.99, 227.24, 14.63}, 3.66, 3.66, kTopCorners));
}

std::array<BezierPath, 5> driveLights() {
    std::array<BezierPath, 5> lights;
    // Bottoms step about 39.8 apart, for example 188.51 − 148.66 = 39.85; with a 6.2 radius on a
    // 12.6-wide light, each end is rounded across the full width.
    const double bottoms[] = {188.51, 148.66, 108.61, 68.86, 29.06};
    for (size_t i = 0; i < lights.size(); ++i) {
        lights[i] = BezierPath::roundedRect({395.3, bottoms[i], 12.6, 27.35}, 6.2, 6.2);
    }
    return lights;
}

// The post's top hides behind the display; its foot bows down into the floor.
BezierPath displayStand() {
    // The top at 169.6 lies inside the display body, which spans y 110.39 to 755.74. The display
    // is painted after the stand and covers the top.
    const double left = 1044.77, right = 1108.46, top = 169.6, foot = 24.63;
    const double cornerWidth = 14.77, cornerHeight = 12.07;
    const double middle = (left + right) / 2;
    BezierPath path;
    path.moveTo({left, foot});
    // The foot's corners sit at y 24.63, and the middle, at x (1044.77 + 1108.46) / 2 = 1076.615,
    // dips to 21.3, 3.33 lower.
    path.curveTo({middle, 21.3}, {left + 10.6, 22.41}, {middle - 10.6, 21.3});
    path.curveTo({right, foot}, {middle + 10.6, 21.3}, {right - 10.6, 22.41});
    path.lineTo({right, top - cornerHeight});
    appendQuarterTurn(path, {right, top}, {right, top - cornerHeight}, {right - cornerWidth, top});
    path.lineTo({left + cornerWidth, top});
    appendQuarterTurn(path, {left, top}, {left + cornerWidth, top}, {left, top - cornerHeight});
    path.lineTo({left, foot});
    path.close();
    return evenOdd(path);
}

BezierPath displayBody() { return BezierPath::roundedRect({538.03, 110.39, 1077.15, 645.35}, 12.8, 12.8); }
// The screen is inset 23.78 from the body at each side, 28.31 at the bottom and 37.22 at the top.
BezierPath displayScreen() { return BezierPath::rect({561.81, 138.7, 1029.61, 579.82}); }

DeviceWindow displayBackWindow() {
    DeviceWindow window;
    window.body = BezierPath::roundedRect({609.33, 346.71, 520.85, 333.4}, 5.8, 5.8);
    window.tiles = {
        evenOdd(roundedOutline({621.91, 494.28, 160.33, 152.95}, 15.34, 15.34, kAllCorners)),
        BezierPath::roundedRect({794.78, 494.27, 322.85, 152.95}, 15.4, 15.4),
        BezierPath::roundedRect({621.92, 359.23, 494.15, 122.5}, 13.2, 13.2),
    };
    window.titleBar = evenOdd(roundedOutline({609.34, 659.83, 520.85, 20.26}, 5.86, 5.85, kTopCorners));
    window.buttons = windowButtons({616.93, 635.17, 653.42}, 664.35, 11.22);
    return window;
}

DeviceWindow displayFrontWindow() {
    DeviceWindow window;
    // This window spans x 1023.03 to 1543.88 and y 177.16 to 510.56. It overlaps the back window's
    // lower-right part (x up to 1130.18, y from 346.71) and covers it, because it is painted
    // second.
    window.body = BezierPath::roundedRect({1023.03, 177.16, 520.85, 333.4}, 5.8, 5.8);
    window.tiles = {
        evenOdd(roundedOutline({1035.6, 324.75, 160.33, 152.98}, 15.35, 15.35, kAllCorners)),
        BezierPath::roundedRect({1208.48, 189.72, 322.85, 288}, 14.4, 14.4),
        BezierPath::roundedRect({1035.58, 189.84, 160.35, 122.35}, 13.2, 13.2),
    };
    window.titleBar = evenOdd(roundedOutline({1023.04, 490.3, 520.84, 20.25}, 5.85, 5.85, kTopCorners));
    window.buttons = windowButtons({1030.62, 1048.86, 1067.12}, 494.82, 11.22);
    return window;
}

namespace {

// These colours are the same in both appearances; the sheets and screens come from the Appearance
// instead.
constexpr Color kWindowBezel{0, 0, 0, 1};
constexpr Color kCables{0.031, 0, 0, 1};
constexpr Color kLidRim{0.31, 0.314, 0.329, 1};
constexpr Color kCloseButton{1, 0.384, 0.357, 1};
constexpr Color kMinimiseButton{0.996, 0.741, 0.188, 1};
constexpr Color kZoomButton{0.145, 0.788, 0.255, 1};
constexpr Color kCaseAndDisplayBody{0.075, 0.078, 0.082, 1};
constexpr Color kStandAndFaceUnderlay{0, 0.012, 0.024, 1};
constexpr Color kDriveFace{0.216, 0.216, 0.216, 1};
constexpr Color kDriveTopStrip{0.549, 0.549, 0.549, 1};
constexpr Color kActivityLights{0.62, 0.847, 0.02, 1};

// The tiles, bar and buttons lie inside the body, so the body has to be filled first or it would
// hide them.
void paintWindow(Context& ctx, const DeviceWindow& window, const Appearance& look) {
    fillShape(ctx, window.body, look.windowBodies);
    for (const auto& tile : window.tiles) fillShape(ctx, tile, look.contentTiles);
    fillShape(ctx, window.titleBar, look.titleBars);
    fillShape(ctx, window.buttons[0], kCloseButton);
    fillShape(ctx, window.buttons[1], kMinimiseButton);
    fillShape(ctx, window.buttons[2], kZoomButton);
}

}  // namespace

void paintFeatures(Context& ctx, const Appearance& look) {
    // Both cables go down before the display, so the display's body covers the tops where they
    // leave its back.
    fillShape(ctx, rightCable(), kCables);

    fillShape(ctx, laptopLidRim(), kLidRim);
    fillShape(ctx, laptopBezelUpper(), kWindowBezel);
    fillShape(ctx, laptopBezelLower(), kWindowBezel);
    fillShape(ctx, laptopScreen(), look.screens);
    paintWindow(ctx, laptopWindow(), look);

    fillShape(ctx, leftCable(), kCables);

    fillShape(ctx, driveCase(), kCaseAndDisplayBody);
    // The underlay has the same outline as the face and is filled just before it, so the face is
    // painted over it.
    if (look.faceUnderlay) fillShape(ctx, driveFrontPanel(), kStandAndFaceUnderlay);
    fillShape(ctx, driveFrontPanel(), kDriveFace);
    fillShape(ctx, driveTopStrip(), kDriveTopStrip);
    for (const auto& light : driveLights()) fillShape(ctx, light, kActivityLights);

    fillShape(ctx, displayStand(), kStandAndFaceUnderlay);
    fillShape(ctx, displayBody(), kCaseAndDisplayBody);
    fillShape(ctx, displayScreen(), look.screens);
    paintWindow(ctx, displayBackWindow(), look);
    paintWindow(ctx, displayFrontWindow(), look);

    // With the dark picture's rectangle, the rule covers y 20.46 to 24.63: the band where the
    // cables' cut ends, the drive's base and the stand's bowed foot meet the floor.
    paintFloorRule(ctx, look.floorRule, look.floorRuleRect);
}

}  // namespace drawing::welcome::features01
