/*
 * Builds the outlines and lettering of the menu picture and paints them: the laptop lid and bezel,
 * the menu bar's icons, and the open menu with its rows, key equivalents, submenu arrows, ellipsis
 * dots and separators. Each shape function returns a path at fixed coordinates. Every function for
 * the open menu also takes dx and shifts only along x, so the same menu can be placed at two
 * horizontal positions. paintLaptop, paintMenuBar and paintOpenMenu each fill their parts in a
 * fixed order using an Appearance's colours, and the pictures choose how those three calls are
 * ordered. A function given an index out of range returns an empty value rather than a shape.
 */
#include "drawing/welcome/KorvMenuShapes.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "drawing/PathShapes.h"
#include "drawing/welcome/SmoothOutline.h"
#include "drawing/welcome/WelcomeFrame.h"

using platform::graphics::AffineTransform;
using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::PathDirection;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace drawing::welcome::menu {

namespace {

// The single cap height used for every menu row, every key letter and the product name.
constexpr double kCapHeight = 21.15;

// Moves a point horizontally by the menu's dx and leaves y as it is.
Point shifted(Point p, double dx) { return {p.x + dx, p.y}; }

// A rectangle as a clockwise contour.
void appendClockwiseRect(BezierPath& path, Rect r) {
    // Traced from the lower-left corner up the left side, across the top and down the right, with
    // y growing upwards, which is why the rows' baselines fall from row 1 to row 12.
    path.moveTo({r.x, r.y});
    path.lineTo({r.x, r.y + r.height});
    path.lineTo({r.x + r.width, r.y + r.height});
    path.lineTo({r.x + r.width, r.y});
    path.close();
}

// A menu row's lettering at its place in the dark picture. menuRow adds dx to every x coordinate
// here.
struct Row {
    std::string_view text;
    bool bold;
    double left;
    double baseline;
    // When this is set, the ink is stretched or squeezed to end here; when it is not, the row
    // keeps its natural width.
    std::optional<double> right;
    // Where each word after the first begins, with the first word starting at left.
    std::vector<double> wordStarts;
    // Ink to ink between the words of a row with word starts.
    double wordGap = 0;
};

// Every row at its place in the dark picture. Rows 10 and 12 name the
// product after a first word that ends where given; they are set in two runs.
const Row kRows[kRowCount] = {
    {"Start New Session:", true, 1756.39, 600.41, 2011.66, {1831.10, 1897.94}, 7.9},
    {"Indefinitely", false, 1780.91, 563.07, 1920.92, {}},
    {"Minutes", false, 1780.91, 524.77, 1882.13, {}},
    {"Hours", false, 1780.91, 486.69, 1856.44, {}},
    {"Other Time/Until", false, 1780.92, 448.09, 1992.63, {1860.64}, 8.0},
    {"While App is Running", false, 1780.90, 411.10, 2052.30, {1860.44, 1921.00, 1948.61}, 8.0},
    {"While File is Downloading", false, 1780.90, 373.44, 2107.38, {1862.00, 1912.46, 1940.07}, 8.0},
    {"Quick Preferences", false, 1757.49, 310.55, 1991.98, {1839.98}, 7.5},
    {"Preferences", false, 1757.50, 273.30, 1909.50, {}},
    {"About", false, 1757.50, 211.15, 1835.10, {}},
    {"Feedback & Support", false, 1757.50, 172.03, 2019.48, {1890.30, 1916.65}, 7.05},
    {"Quit", false, 1757.49, 110.89, 1809.93, {}},
};
// Added as its own run after the first word of rows 10 and 12, using that row's weight.
constexpr std::string_view kProductName = "Korvane";
// Where the product name starts in rows 10 and 12.
std::optional<double> productNameStart(int row) {
    // Rows are numbered from 1, as in menuRow; every other row has no product name.
    if (row == 10) return 1842.58;
    if (row == 12) return 1817.42;
    return std::nullopt;
}

// Three dot centres for each of rows 5, 6 and 7 (indexed row − 5), placed just to the right of
// each row's right end; for example, row 5 ends at 1992.63 and its first dot is at 1998.30.
const Point kDots[3][3] = {
    {{1998.30, 449.79}, {2006.15, 449.79}, {2014.05, 449.79}},
    {{2057.80, 412.79}, {2065.70, 412.79}, {2073.55, 412.79}},
    {{2112.90, 375.14}, {2120.75, 375.14}, {2128.65, 375.14}},
};

// In every entry the key letter's baseline sits 0.39 above the bottom of the command sign's box,
// for example 563.03 against 562.64.
struct KeyEquivalent {
    Point sign;  // lower-left corner of the command sign's box
    std::string_view key;
    double keyLeft;
    double keyBaseline;
};

// The sign is fitted into a square of this side.
constexpr double kCommandSignSize = 21.90;
// In menu order, matching the baselines of rows 2, 5, 6, 7, 9 and 12.
const KeyEquivalent kKeys[kKeyEquivalentCount] = {
    {{2175.61, 562.64}, "I", 2202.40, 563.03}, {{2175.61, 448.63}, "O", 2201.65, 449.02},
    {{2175.36, 410.54}, "A", 2200.59, 410.93}, {{2175.36, 372.35}, "F", 2202.14, 372.74},
    {{2175.61, 272.17}, ",", 2201.74, 272.56}, {{2175.61, 110.65}, "Q", 2201.62, 111.04},
};

// The apex heights of the submenu arrows of rows 11, 8, 4 and 3.
constexpr double kArrowApexY[kArrowCount] = {181.74, 320.21, 495.78, 533.83};

// The gaps they fall in are between rows 7 and 8, rows 9 and 10, and rows 11 and 12; the last one
// starts 1.36 further right and is that much narrower.
const Rect kSeparators[kSeparatorCount] = {
    {1713.63, 349.61, 525.71, 3.92},
    {1713.63, 249.61, 525.71, 3.92},
    {1714.99, 149.14, 524.35, 3.92},
};

}  // namespace

// The lid: straight along the bottom at y 24.12, with the two top corners rounded by cubic curves
// of radius about 91.6.
BezierPath lidShell() {
    BezierPath p;
    p.moveTo({2441.67, 24.12});
    p.lineTo({250.00, 24.12});
    p.lineTo({250.00, 524.08});
    p.lineTo({250.00, 718.90});
    p.curveTo({341.64, 810.55}, {250.00, 769.48}, {291.06, 810.54});
    p.lineTo({2350.03, 810.55});
    p.curveTo({2441.67, 718.90}, {2400.60, 810.54}, {2441.67, 769.48});
    p.lineTo({2441.67, 24.12});
    p.close();
    p.setWindingRule(platform::graphics::WindingRule::EvenOdd);
    return p;
}

// The screen's bezel, set about 6.9 units in from the shell on each side and 6.1 below its top,
// sharing the shell's bottom edge.
BezierPath bezel() {
    BezierPath p;
    p.moveTo({2349.79, 804.45});
    p.curveTo({2434.45, 719.79}, {2396.51, 804.45}, {2434.45, 766.51});
    p.lineTo({2434.45, 24.12});
    p.lineTo({2349.79, 24.12});
    p.lineTo({341.54, 24.12});
    p.lineTo({256.88, 24.12});
    p.lineTo({256.88, 108.78});
    p.lineTo({256.88, 719.79});
    p.curveTo({341.54, 804.45}, {256.88, 766.51}, {294.81, 804.45});
    p.lineTo({2349.79, 804.45});
    p.close();
    p.setWindingRule(platform::graphics::WindingRule::EvenOdd);
    return p;
}

BezierPath systemMark() {
    // Not a brand: a plain ring-in-a-tile filling the place of the host's
    // menu mark; the clockwise disc leaves a hole under the non-zero rule.
    BezierPath p;
    p.appendRoundedRect({386.38, 654.48, 40.22, 49.22}, 12, 12);
    p.appendOval({398.49, 671.09, 16.0, 16.0}, PathDirection::Clockwise);
    return p;
}

BezierPath pill() {
    // A disc 52.53 by 52.72 split by a gap from y 675.25 to 680.88; drawn as
    // a circle and narrowed about its centre.
    const Point centre{1750.045, 678.10};
    const double radius = 26.36;
    // Multiplying x by this, about 0.9964, about the centre gives a width of 2 × 26.265 = 52.53
    // while the height stays 2 × 26.36.
    const double narrowing = 26.265 / radius;
    // Returns the angle whose sine puts a point of the circle at height y; it holds only while y
    // lies within a radius of the centre.
    auto angleAt = [&](double y) { return std::asin((y - centre.y) / radius); };
    BezierPath p;
    // asin((673.61 − 678.10) / 26.36) ≈ −0.171 rad, so the arc runs counterclockwise from just
    // below the left side, under the bottom, to just below the right; two straight lines then lift
    // it to the gap's lower edge at 675.25.
    const double lower = angleAt(673.61);
    appendArc(p, centre, radius, kPi - lower, 2 * kPi + lower, PathDirection::CounterClockwise, true);
    p.lineTo({centre.x + radius, 675.25});
    p.lineTo({centre.x - radius, 675.25});
    p.close();
    // ≈ +0.168 rad: the upper piece starts at the gap's top edge (680.88) and its arc runs
    // counterclockwise from just above the right side, over the top, to the left.
    const double upper = angleAt(682.53);
    p.moveTo({centre.x - radius, 680.88});
    p.lineTo({centre.x + radius, 680.88});
    appendArc(p, centre, radius, upper, kPi - upper, PathDirection::CounterClockwise, false);
    p.close();
    // x' = n·x + centre.x·(1 − n) keeps the centre's x where it is and narrows both sides equally.
    return p.transformed(
        AffineTransform{narrowing, 0, 0, 1, centre.x * (1 - narrowing), 0});
}

BezierPath historyClock() {
    const Point c{1843.87, 677.98};
    const double outer = 26.70, inner = 21.89;
    BezierPath p;
    // The ring, open on the left; its upper end carries an arrowhead pointing down.
    appendArc(p, c, outer, degrees(200), degrees(172), PathDirection::CounterClockwise, true);
    p.lineTo({1812.72, 681.21});
    p.lineTo({1819.63, 671.41});
    p.lineTo({1826.82, 681.01});
    appendArc(p, c, inner, degrees(172), degrees(200), PathDirection::Clockwise, false);
    p.close();

    // The hands: one straight up, one to the lower right, round at every end.
    const double w = 3.73 / 2;
    const Point hub{1843.875, c.y};
    // The cap's centre is lowered by w so that the round top of the upright hand reaches exactly y
    // 696.09.
    const Point top{hub.x, 696.09 - w};
    const Point end{1853.1, 668.6};
    const double len = std::hypot(end.x - hub.x, end.y - hub.y);
    const Point d{(end.x - hub.x) / len, (end.y - hub.y) / len};
    // With end − hub = (9.225, −9.38), d ≈ (0.701, −0.713) and n ≈ (0.713, 0.701).
    const Point n{-d.y, d.x};  // left of the diagonal, up and to the right
    // s is chosen so that joint.x = hub.x + w, putting the joint where the diagonal's left edge
    // meets the upright hand's right edge; here s ≈ 1.865 × 0.287 / 0.701 ≈ 0.76.
    const double s = w * (1 - n.x) / d.x;
    const Point joint{hub.x + n.x * w + s * d.x, hub.y + n.y * w + s * d.y};
    // The direction of −n, about −135.5°; the hub arc goes from 180° round to it, about 44.5°, and
    // rounds the lower left of the hub onto the diagonal's lower edge.
    const double belowAngle = std::atan2(-n.y, -n.x);
    p.moveTo(joint);
    p.lineTo({hub.x + w, top.y});
    appendArc(p, top, w, 0, kPi, PathDirection::CounterClockwise, false);
    p.lineTo({hub.x - w, hub.y});
    appendArc(p, hub, w, kPi, belowAngle, PathDirection::CounterClockwise, false);
    p.lineTo({end.x - n.x * w, end.y - n.y * w});
    // A half turn round the diagonal's tip; closing the path then runs back along its upper edge
    // to the joint.
    appendArc(p, end, w, belowAngle, belowAngle + kPi, PathDirection::CounterClockwise, false);
    p.close();
    return p;
}

BezierPath linkTag() {
    // Not the wireless rune: a tall tag with two square windows.
    BezierPath p;
    // A corner radius of half the width makes the top and bottom ends fully round.
    p.appendRoundedRect({1907.08, 653.03, 29.44, 49.39}, 14.72, 14.72);
    // Clockwise like the disc in systemMark, so these two squares leave windows under the non-zero
    // rule.
    appendClockwiseRect(p, {1915.8, 681.6, 12.0, 12.0});
    appendClockwiseRect(p, {1915.8, 661.8, 12.0, 12.0});
    return p;
}

BezierPath wirelessFan() {
    const double axis = 2004.56;
    BezierPath p;
    // The wedge: a quarter sector standing on its point.
    const Point tip{axis, 655.03};
    // A radius of 4.21 / cos 45° puts the arc's ends at ±45°, exactly 4.21 either side of the
    // axis, so the wedge is 8.42 wide.
    const double wedge = 8.42 / 2 / std::cos(degrees(45));
    p.moveTo(tip);
    appendArc(p, tip, wedge, degrees(45), degrees(135), PathDirection::CounterClockwise, false);
    p.close();
    // Three bands of a quarter turn each, cut along their radii, each fitted to its box.
    for (Rect box : {Rect{1992.7, 664.4, 23.7, 9.8}, Rect{1983.3, 674.5, 42.6, 13.7}, Rect{1973.8, 684.6, 61.5, 17.5}}) {
        // The outer arc's ends meet the sides of the box: for the first box, 11.85 / 0.7071 ≈
        // 16.76.
        const double outer = box.width / 2 / std::cos(degrees(45));
        // The centre is placed so that the top of the arc, at 90°, touches box.maxY: 674.2 − 16.76
        // ≈ 657.44.
        const Point centre{axis, box.maxY() - outer};
        // The inner radius puts the band's 45° ends on box.minY: (664.4 − 657.44) / 0.7071 ≈ 9.84.
        const double inner = (box.minY() - centre.y) / std::sin(degrees(45));
        appendArc(p, centre, outer, degrees(45), degrees(135), PathDirection::CounterClockwise, true);
        appendArc(p, centre, inner, degrees(135), degrees(45), PathDirection::Clockwise, false);
        p.close();
    }
    return p;
}

BezierPath magnifier() {
    const Point c{2089.58, 684.98};
    const double outer = 34.31 / 2, inner = 28.31 / 2, w = 2.1;
    const Point end{2117.18, 657.33};  // centre of the handle's round end
    const double along = std::atan2(end.y - c.y, end.x - c.x);
    // The angle at which the handle's half width w meets the outer rim: asin(2.1 / 17.155) ≈ 7°,
    // on each side of the handle's direction of about −45°.
    const double half = std::asin(w / outer);
    BezierPath p;
    // Ring and handle as one clockwise outline, the glass a clockwise hole.
    appendArc(p, c, outer, along - half, along + half, PathDirection::Clockwise, true);
    const Point n{-std::sin(along), std::cos(along)};
    p.lineTo({end.x + n.x * w, end.y + n.y * w});
    // A half turn round the handle's end; closing the path takes the other side back to the ring.
    appendArc(p, end, w, along + kPi / 2, along - kPi / 2, PathDirection::Clockwise, false);
    p.close();
    p.appendOval({c.x - inner, c.y - inner, 2 * inner, 2 * inner}, PathDirection::Clockwise);
    p.setWindingRule(platform::graphics::WindingRule::EvenOdd);
    return p;
}

// Three lines of a list, each a square bullet at x 2248.29 and a bar from 2261.44; the middle bar
// is shorter. No two rectangles overlap.
BezierPath notificationList() {
    BezierPath p;
    for (Rect r : {Rect{2261.44, 659.48, 46.82, 6.43}, Rect{2248.29, 659.48, 7.69, 6.43},
                   Rect{2248.29, 672.51, 7.69, 6.43}, Rect{2261.44, 672.51, 36.81, 6.43},
                   Rect{2261.44, 686.20, 46.82, 6.43}, Rect{2248.29, 686.25, 7.69, 6.43}})
        appendClockwiseRect(p, r);
    p.setWindingRule(platform::graphics::WindingRule::EvenOdd);
    return p;
}

namespace {

// The orb's colour cells in painting order, by the boxes they sit in.
const Rect kOrbCells[10] = {
    {2158.5, 667.5, 13.1, 9.5},   // row 1, left
    {2177.4, 657.9, 14.4, 9.6},   // row 3, centre
    {2161.0, 659.2, 13.6, 6.2},   // row 3, left
    {2198.6, 660.4, 7.9, 5.7},    // row 3, right
    {2185.4, 663.2, 18.0, 7.1},   // row 2, right
    {2163.8, 663.6, 18.1, 9.9},   // row 2, left
    {2166.0, 652.5, 15.6, 9.1},   // row 4, left
    {2185.4, 654.4, 17.2, 7.7},   // row 4, right
    {2177.1, 649.7, 17.0, 6.0},   // row 5, bottom
    {2174.6, 666.8, 32.3, 12.7},  // row 1, the long band
};
const Point kOrbCentre{2183.35, 676.04};

// A cell's oval: four fifths of its box about the box's centre, so that
// black shows between neighbouring cells.
Rect cellOval(const Rect& box) { return box.insetBy(box.width * 0.1, box.height * 0.1); }

}  // namespace

// Each cell is a clockwise oval under even-odd. They are filled in index order with
// kOrbCellColours[i], so a later cell covers an earlier one wherever they overlap.
std::array<BezierPath, 10> orbCells() {
    std::array<BezierPath, 10> cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i] = BezierPath::oval(cellOval(kOrbCells[i]), PathDirection::Clockwise);
        cells[i].setWindingRule(platform::graphics::WindingRule::EvenOdd);
    }
    return cells;
}

// Filled black after the disc and the cells: a full rim disc of radius 26.81, the clear upper part
// under the inner circle, and a window set 0.6 inside each cell's oval, which leaves a thin black
// ring round every cell.
BezierPath orbOutline() {
    BezierPath p;
    const double rim = 26.81, inside = 24.58;
    p.appendOval({kOrbCentre.x - rim, kOrbCentre.y - rim, 2 * rim, 2 * rim});
    // The clear upper part: under the inner circle, above the crest of the waves.
    const double rightY = 670.3, leftY = 678.3;
    // asin((670.3 − 676.04) / 24.58) ≈ −13.5°, a point below the centre on the right; the left
    // point sits at about 174.7°, just above the centre.
    const double rightAngle = std::asin((rightY - kOrbCentre.y) / inside);
    const double leftAngle = kPi - std::asin((leftY - kOrbCentre.y) / inside);
    // Clockwise from about 174.7° down to −13.5° passes over the top, through 90°.
    appendArc(p, kOrbCentre, inside, leftAngle, rightAngle, PathDirection::Clockwise, true);
    Point right = pointOnCircle(kOrbCentre, inside, rightAngle);
    Point left = pointOnCircle(kOrbCentre, inside, leftAngle);
    // The return path follows the waves' crest from the right point to the left one through two
    // fixed points, making the clear region's lower edge.
    appendSmoothCurve(p, right, 130, {2186.7, 680.5}, 180);
    appendSmoothCurve(p, {2186.7, 680.5}, 180, {2173.2, 675.7}, 180);
    appendSmoothCurve(p, {2173.2, 675.7}, 180, left, 160);
    p.close();
    // A window into every cell, a little inside its edge.
    for (const Rect& cell : kOrbCells) p.appendOval(cellOval(cell).insetBy(0.6, 0.6), PathDirection::Clockwise);
    return p;
}

// The menu panel: straight along the top at 641.54 and rounded at both bottom corners (radius
// about 9.8), moved by dx.
BezierPath panel(double dx) {
    BezierPath p;
    p.moveTo({2239.34 + dx, 641.54});
    p.lineTo({2239.34 + dx, 102.38});
    p.curveTo({2229.55 + dx, 92.60}, {2239.34 + dx, 96.98}, {2234.95 + dx, 92.60});
    p.lineTo({1723.42 + dx, 92.60});
    p.curveTo({1713.63 + dx, 102.38}, {1718.02 + dx, 92.60}, {1713.63 + dx, 96.98});
    p.lineTo({1713.63 + dx, 591.10});
    p.lineTo({1713.63 + dx, 641.54});
    p.lineTo({2239.34 + dx, 641.54});
    p.close();
    p.setWindingRule(platform::graphics::WindingRule::EvenOdd);
    return p;
}

// Not shifted. Under panel(2) in the light picture it shows 2 units to the left, 1.46 to the right
// and 1.55 below the panel.
BezierPath panelEdge() {
    BezierPath p;
    p.moveTo({2242.80, 645.54});
    p.lineTo({2242.80, 100.93});
    p.curveTo({2232.95, 91.05}, {2242.80, 95.48}, {2238.38, 91.05});
    p.lineTo({1723.49, 91.05});
    p.curveTo({1713.63, 100.93}, {1718.05, 91.05}, {1713.63, 95.48});
    p.lineTo({1713.63, 594.59});
    p.lineTo({1713.63, 645.54});
    p.lineTo({2242.80, 645.54});
    p.close();
    p.setWindingRule(platform::graphics::WindingRule::EvenOdd);
    return p;
}

// Returns an empty line for a row outside 1 to kRowCount. The row is laid out from its metrics,
// shifted by dx; for rows 10 and 12 the product name is added as a second run.
TextLine menuRow(int row, double dx) {
    if (row < 1 || row > kRowCount) return {};
    const Row& r = kRows[row - 1];
    const Weight weight = r.bold ? Weight::Bold : Weight::Regular;
    LineMetrics metrics;
    metrics.capHeight = kCapHeight;
    metrics.baseline = r.baseline;
    metrics.left = r.left + dx;
    if (r.right) metrics.right = *r.right + dx;
    for (double start : r.wordStarts) metrics.wordStarts.push_back(start + dx);
    // The word gap applies only to rows that pin their later words.
    if (!r.wordStarts.empty()) metrics.wordGap = r.wordGap;
    TextLine first = layOutLine(r.text, weight, metrics);
    std::optional<double> nameStart = productNameStart(row);
    if (!nameStart) return first;

    LineMetrics name;
    name.capHeight = kCapHeight;
    name.baseline = r.baseline;
    name.left = *nameStart + dx;
    // The name copies the first run's letter spacing, so both runs in the row are spaced alike.
    name.tracking = first.tracking();
    std::vector<BezierPath> glyphs = first.glyphs();
    const TextLine product = layOutLine(kProductName, weight, name);
    for (const BezierPath& g : product.glyphs()) glyphs.push_back(g);
    return TextLine(std::move(glyphs), first.tracking());
}

// Only rows 5, 6 and 7 have dots; any other row gets an empty list.
std::vector<Point> ellipsisDots(int row, double dx) {
    if (row < 5 || row > 7) return {};
    std::vector<Point> dots;
    for (Point p : kDots[row - 5]) dots.push_back(shifted(p, dx));
    return dots;
}

// Key equivalents are counted from 0, unlike rows; an index out of range gives an empty path.
BezierPath commandSign(int keyEquivalent, double dx) {
    if (keyEquivalent < 0 || keyEquivalent >= kKeyEquivalentCount) return {};
    const KeyEquivalent& k = kKeys[keyEquivalent];
    return glyphInBox("\u2318", Weight::Regular,
                      {k.sign.x + dx, k.sign.y, kCommandSignSize, kCommandSignSize});
}

// No right end is given here, so the key letter keeps its natural width from keyLeft.
TextLine keyOf(int keyEquivalent, double dx) {
    if (keyEquivalent < 0 || keyEquivalent >= kKeyEquivalentCount) return {};
    const KeyEquivalent& k = kKeys[keyEquivalent];
    LineMetrics metrics;
    metrics.capHeight = kCapHeight;
    metrics.baseline = k.keyBaseline;
    metrics.left = k.keyLeft + dx;
    return layOutLine(k.key, Weight::Regular, metrics);
}

// A triangle pointing right, with its apex at x 2215.33 and its base 19.99 further left, spanning
// 10.81 below and 10.80 above the apex height.
BezierPath submenuArrow(int arrow, double dx) {
    if (arrow < 0 || arrow >= kArrowCount) return {};
    const double c = kArrowApexY[arrow];
    BezierPath p;
    p.moveTo({2215.33 + dx, c});
    p.lineTo({2195.34 + dx, c - 10.81});
    p.lineTo({2195.34 + dx, c + 10.80});
    p.lineTo({2215.33 + dx, c});
    p.close();
    p.setWindingRule(platform::graphics::WindingRule::EvenOdd);
    return p;
}

// Out of range gives an empty Rect; otherwise the stored bar is moved along x only.
Rect separator(int index, double dx) {
    if (index < 0 || index >= kSeparatorCount) return {};
    return kSeparators[index].offsetBy(dx, 0);
}

namespace {

// The menu's lettering in painting order: the heading and the first command,
// the key equivalents, the submenu arrows, then the other commands top down,
// each with its dots last.
void paintMenuLettering(Context& ctx, double dx, Color ink) {
    // The heading and the first command come first, then all six key equivalents, each sign before
    // its letter.
    menuRow(1, dx).fill(ctx, ink);
    menuRow(2, dx).fill(ctx, ink);
    for (int k = 0; k < kKeyEquivalentCount; ++k) {
        fillShape(ctx, commandSign(k, dx), ink);
        keyOf(k, dx).fill(ctx, ink);
    }
    for (int a = 0; a < kArrowCount; ++a) fillShape(ctx, submenuArrow(a, dx), ink);
    // Rows 3 onwards, each row's dots painted right after its lettering; ellipsisDots is empty for
    // rows without dots.
    for (int row = 3; row <= kRowCount; ++row) {
        menuRow(row, dx).fill(ctx, ink);
        for (Point dot : ellipsisDots(row, dx)) fillTurnedOval(ctx, dot, kDotTurn, kDotOval, ink);
    }
}

constexpr Color kLidShell{0.278, 0.275, 0.275, 1};
constexpr Color kMenuBezel{0.09, 0.09, 0.09, 1};
constexpr Color kCamera{0.067, 0.275, 0.514, 1};
// The orb's base disc, painted under the cells and the black outline.
constexpr Color kOrbDiscColour{0.318, 0.188, 0.541, 1};
// In the order of orbCells().
constexpr Color kOrbCellColours[] = {
    {0.961, 0, 0.561, 1},     {0.965, 0.925, 1, 1},   {0.965, 0.925, 1, 1},   {0.965, 0.925, 1, 1},
    {0.647, 0.996, 0.976, 1}, {0.506, 0.349, 0.988, 1}, {0.804, 0.525, 1, 1}, {0.576, 0.965, 0.984, 1},
    {0, 0.494, 0.945, 1},     {0, 0.518, 0.945, 1},
};
constexpr Color kOrbOutline{0, 0, 0, 1};
constexpr Color kHighlightColour{0.078, 0.376, 0.808, 1};
constexpr Color kPill{1, 1, 1, 1};

}  // namespace

// The shell, then the bezel over it; the camera square is clipped to the lens oval, so it shows as
// a round lens.
void paintLaptop(Context& ctx) {
    fillShape(ctx, lidShell(), kLidShell);
    fillShape(ctx, bezel(), kMenuBezel);
    paintClipped(ctx, BezierPath::oval(kCameraLens), [&] { fillRect(ctx, kCameraSquare, kCamera); });
}

void paintMenuBar(Context& ctx, const Appearance& look) {
    fillRect(ctx, kMenuBar, look.menuBar);
    fillShape(ctx, magnifier(), look.ink);
    fillShape(ctx, historyClock(), look.ink);
    fillShape(ctx, linkTag(), look.ink);
    fillShape(ctx, wirelessFan(), look.ink);
    // The orb is built in layers: the base disc, then the ten cells in order, then the black
    // outline with its windows on top.
    fillOval(ctx, kOrbDisc, kOrbDiscColour);
    const auto cells = orbCells();
    for (size_t i = 0; i < cells.size(); ++i) fillShape(ctx, cells[i], kOrbCellColours[i]);
    fillShape(ctx, orbOutline(), kOrbOutline);
    fillShape(ctx, systemMark(), look.ink);
    fillShape(ctx, notificationList(), look.ink);
    // The highlight goes down before the pill, so the white pill sits on top of it.
    fillRect(ctx, kHighlight, kHighlightColour);
    fillShape(ctx, pill(), kPill);
}

// The panel first, then the lettering over it, then the separators last.
void paintOpenMenu(Context& ctx, double dx, const Appearance& look) {
    fillShape(ctx, panel(dx), look.panel);
    paintMenuLettering(ctx, dx, look.ink);
    for (int i = 0; i < kSeparatorCount; ++i) fillRect(ctx, separator(i, dx), look.separators);
}

}  // namespace drawing::welcome::menu
