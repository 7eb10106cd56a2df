#include "drawing/welcome/KorvFeatures02Shapes.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "drawing/PathShapes.h"
#include "drawing/welcome/RoundedOutlines.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace drawing::welcome::features02 {

namespace {

BezierPath triangle(Point a, Point b, Point c) {
    BezierPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.lineTo(a);
    path.close();
    return evenOdd(path);
}

// A circular arc about `centre` from the current point `from` to `to` the
// short way round, as one cubic whose handles are tangent at both ends.
void appendArcTo(BezierPath& path, Point centre, Point from, Point to) {
    const double a0 = std::atan2(from.y - centre.y, from.x - centre.x);
    const double a1 = std::atan2(to.y - centre.y, to.x - centre.x);
    double sweep = a1 - a0;
    if (sweep > kPi) sweep -= 2 * kPi;
    if (sweep < -kPi) sweep += 2 * kPi;
    const double r0 = std::hypot(from.x - centre.x, from.y - centre.y);
    const double r1 = std::hypot(to.x - centre.x, to.y - centre.y);
    const double handle = 4.0 / 3.0 * std::tan(sweep / 4.0);  // signed: follows the turning direction
    const Point c1{from.x - handle * r0 * std::sin(a0), from.y + handle * r0 * std::cos(a0)};
    const Point c2{to.x + handle * r1 * std::sin(a1), to.y - handle * r1 * std::cos(a1)};
    path.curveTo(to, c1, c2);
}

// The pane checkbox's tick, from which every tick is moved: the lower-left
// corner of its extent, and the centres of its round ends and vertex.
constexpr Point kPaneTickCorner{597.82, 504.08};
constexpr Point kLongArmEnd{621.72, 523.92};
constexpr Point kVertex{608.43, 506.99};
constexpr Point kShortArmEnd{601.0, 514.43};

}  // namespace

// The rim's bottom steps in and curls down to the floor, where the rule
// will cover it.
BezierPath windowOuterEdge() {
    BezierPath path;
    path.moveTo({385.3, 22.04});
    path.lineTo({2307.03, 22.04});
    path.curveTo({2314.25, 24.12}, {2309.68, 22.04}, {2312.16, 22.8});
    path.lineTo({2320.6, 24.12});
    path.lineTo({2320.6, 813.76});
    appendQuarterTurn(path, {2320.6, 827.33}, {2320.6, 813.76}, {2307.03, 827.33});
    path.lineTo({385.3, 827.33});
    appendQuarterTurn(path, {371.73, 827.33}, {385.3, 827.33}, {371.73, 813.76});
    path.lineTo({371.73, 24.12});
    path.lineTo({378.08, 24.12});
    path.curveTo({385.3, 22.04}, {380.17, 22.8}, {382.65, 22.04});
    path.close();
    return evenOdd(path);
}

BezierPath windowBody() {
    return evenOdd(roundedOutline({376.11, 22.04, 1939.49, 801.0}, 7.73, 7.73, kAllCorners));
}

BezierPath toolbarBand() {
    return evenOdd(roundedOutline({376.12, 600.94, 1939.48, 222.1}, 7.81, 7.81, kTopCorners));
}

BezierPath toolbarSeparator() { return BezierPath::rect({376.34, 598.85, 1939.48, 2.08}); }
BezierPath closeButton() { return BezierPath::oval({398.33, 774.43, 34.87, 34.87}); }
BezierPath minimiseButton() { return BezierPath::oval({455.64, 774.43, 34.87, 34.87}); }

BezierPath tableFrame() { return BezierPath::rect({588.59, 23.9, 1514.58, 419.04}); }
BezierPath tableHeader() { return BezierPath::rect({593.05, 369.3, 1506.12, 69.69}); }

std::array<BezierPath, 4> plainRows() {
    return {BezierPath::rect({593.05, 314.47, 1506.12, 54.66}), BezierPath::rect({592.78, 205.15, 1506.12, 54.66}),
            BezierPath::rect({592.78, 95.83, 1506.12, 54.66}), BezierPath::rect({592.78, 24.12, 1506.12, 17.05})};
}

std::array<BezierPath, 3> stripedRows() {
    return {BezierPath::rect({592.78, 259.81, 1506.12, 54.66}), BezierPath::rect({592.78, 150.49, 1506.12, 54.66}),
            BezierPath::rect({592.78, 41.17, 1506.12, 54.66})};
}

CheckboxPlace paneCheckbox() {
    return {{591.08, 494.18, 40.55, 40.55}, {591.08, 495.18, 40.55, 40.55}, kPaneTickCorner};
}

std::array<CheckboxPlace, 6> rowCheckboxes() {
    return {{
        {{1884.62, 320.53, 40.55, 40.55}, {1884.62, 321.53, 40.55, 40.55}, {1891.37, 330.46}},
        {{1884.78, 265.78, 40.55, 40.55}, {1884.79, 266.75, 40.55, 40.56}, {1891.52, 275.66}},
        {{1884.78, 210.88, 40.55, 40.55}, {1884.78, 211.88, 40.55, 40.55}, {1891.52, 220.76}},
        {{1884.64, 156.19, 40.55, 40.55}, {1884.62, 157.18, 40.55, 40.55}, {1891.37, 166.1}},
        {{1884.78, 101.93, 40.55, 40.55}, {1884.78, 102.93, 40.55, 40.55}, {1891.52, 111.85}},
        {{1884.79, 47.9, 40.55, 40.55}, {1884.79, 48.9, 40.55, 40.55}, {1891.52, 57.81}},
    }};
}

BezierPath checkboxSquare(Rect square) { return BezierPath::roundedRect(square, 7, 7); }

BezierPath tracedCheckboxSquare(Rect square) { return evenOdd(roundedOutline(square, 7.09, 7.09, kAllCorners)); }

// Traced round the mark from the inner corner: up the long arm, round its
// end, down to the rounded vertex, up the short arm and round its end.
BezierPath tick(Point corner) {
    const double dx = corner.x - kPaneTickCorner.x, dy = corner.y - kPaneTickCorner.y;
    auto at = [&](double x, double y) { return Point{x + dx, y + dy}; };
    auto centre = [&](Point p) { return at(p.x, p.y); };
    BezierPath path;
    path.moveTo(at(608.19, 511.33));
    path.lineTo(at(619.44, 525.7));
    appendArcTo(path, centre(kLongArmEnd), at(619.44, 525.7), at(623.51, 526.19));
    appendArcTo(path, centre(kLongArmEnd), at(623.51, 526.19), at(624.0, 522.13));
    path.lineTo(at(610.74, 505.19));
    appendArcTo(path, centre(kVertex), at(610.74, 505.19), at(608.45, 504.08));
    appendArcTo(path, centre(kVertex), at(608.45, 504.08), at(606.4, 504.93));
    path.lineTo(at(598.95, 512.38));
    appendArcTo(path, centre(kShortArmEnd), at(598.95, 512.38), at(598.95, 516.47));
    appendArcTo(path, centre(kShortArmEnd), at(598.95, 516.47), at(603.05, 516.47));
    path.lineTo(at(608.19, 511.33));
    path.close();
    return evenOdd(path);
}

BezierPath selectionPanel(double left) {
    return evenOdd(roundedOutline({left, 600.94, 145.83, 158.95}, 10.17, 10.17, kTopCorners));
}

BezierPath iconTile(double left) { return BezierPath::roundedRect({left, 662.66, 82.75, 85}, 11.4, 11.4); }
BezierPath generalCard() { return BezierPath::roundedRect({441.95, 677.9, 30.3, 54.5}, 4, 4); }
BezierPath triggersTile() { return BezierPath::roundedRect({717.38, 661.46, 82.75, 85}, 11.4, 11.4); }
BezierPath triggersCard() { return BezierPath::roundedRect({743.6, 676.7, 30.3, 54.5}, 4, 4); }

BezierPath clockRim() { return BezierPath::oval({560.48, 658.95, 92.37, 92.37}); }
BezierPath clockFace() { return BezierPath::oval({569.92, 668.32, 73.63, 73.63}); }
BezierPath clockLongHand() { return BezierPath::roundedRect({604.58, 698.97, 4.95, 35.2}, 2.4, 2.4); }

void fillClockShortHand(Context& ctx, Color colour) {
    ctx.saveGState();
    ctx.translate(614.05, 693.61);
    ctx.rotate(kPi / 4);
    ctx.setFillColor(colour);
    ctx.fillPath(BezierPath::roundedRect({-2.48, -12.38, 4.95, 24.75}, 2.4, 2.4));
    ctx.restoreGState();
}

BezierPath diskPlatter() { return BezierPath::oval({891.96, 677.2, 65.7, 65.7}); }
BezierPath diskArm() { return triangle({912.64, 699.39}, {897.34, 673.56}, {886.82, 684.07}); }
BezierPath diskHub() { return BezierPath::oval({907.17, 693.47, 33.14, 33.14}); }
BezierPath diskSpindle(Point origin) { return BezierPath::oval({origin.x, origin.y, 14.63, 14.63}); }

BezierPath backKey() { return BezierPath::roundedRect({1053.98, 690.22, 54.75, 56.2}, 7.6, 7.6); }
BezierPath frontKey() { return BezierPath::roundedRect({1081.33, 662.67, 54.75, 56.2}, 7.6, 7.6); }

BezierPath notificationsTile() { return BezierPath::roundedRect({1240.12, 662.64, 78.15, 80.25}, 10.8, 10.8); }
BezierPath notificationsBadge() { return BezierPath::oval({1289.26, 713.48, 35.15, 35.15}); }

BezierPath shirtFront() { return triangle({1492.36, 695.37}, {1461.01, 747.63}, {1523.7, 747.63}); }
BezierPath bowTieRightWing() { return triangle({1489.35, 734.9}, {1505.47, 742.89}, {1505.47, 726.9}); }
BezierPath bowTieLeftWing() { return triangle({1495.36, 734.85}, {1479.24, 726.86}, {1479.24, 742.85}); }
BezierPath upperStud() { return BezierPath::oval({1490.31, 721.5, 4.1, 4.1}); }
BezierPath lowerStud() { return BezierPath::oval({1490.31, 711.99, 4.1, 4.1}); }

std::array<BezierPath, 3> statisticsBars() {
    return {BezierPath::rect({2189.23, 674.63, 17.27, 37.08}), BezierPath::rect({2213.56, 674.63, 17.27, 44.94}),
            BezierPath::rect({2238.49, 674.63, 17.27, 61})};
}

}  // namespace drawing::welcome::features02

// The texts. Each style has one size and weight, so a letter has one outline
// wherever it stands in that style. Lines are fitted between the left and
// right ends of their ink; where a line's words must stand at set places it
// is laid out in runs.
namespace drawing::welcome::features02 {

namespace {

constexpr double kToolbarCap = 22.91;
constexpr double kCheckboxLabelCap = 26.44;
constexpr double kHeadingCap = 23.5;
constexpr double kRowCap = 29.38;
// The rows set their words closer than the typeface's own space.
constexpr double kRowWordSpacing = -4.8;

// A piece of a line: its ink from `left`, to `right` when given (the letter
// spacing giving way) or else with `tracking` between the letters; words
// after the first pinned at `wordStarts`.
struct Run {
    std::string_view text;
    double left;
    std::optional<double> right;
    std::vector<double> wordStarts = {};
    double tracking = 0;
};

LineMetrics metricsOf(const Run& run, double cap, double baseline, double wordSpacing) {
    LineMetrics metrics;
    metrics.capHeight = cap;
    metrics.baseline = baseline;
    metrics.left = run.left;
    metrics.right = run.right;
    metrics.wordStarts = run.wordStarts;
    metrics.tracking = run.tracking;
    metrics.wordSpacing = wordSpacing;
    return metrics;
}

TextLine lettered(Weight weight, double cap, double baseline, std::initializer_list<Run> runs,
                  double wordSpacing = 0) {
    std::vector<BezierPath> glyphs;
    for (const Run& run : runs) {
        const TextLine piece = layOutLine(run.text, weight, metricsOf(run, cap, baseline, wordSpacing));
        glyphs.insert(glyphs.end(), piece.glyphs().begin(), piece.glyphs().end());
    }
    return TextLine(std::move(glyphs));
}

double steps(std::string_view text) { return static_cast<double>(text.size()) - 1; }

// Two words with an ink gap of `gap` between them, the letters of both
// evenly spaced so that the line runs from `left` to `right`.
TextLine twoWords(Weight weight, double cap, double baseline, std::string_view first, std::string_view second,
                  double left, double right, double gap) {
    const double firstWidth = lettered(weight, cap, 0, {{first, 0, std::nullopt}}).ink().width;
    const double secondWidth = lettered(weight, cap, 0, {{second, 0, std::nullopt}}).ink().width;
    const double tracking = (right - left - gap - firstWidth - secondWidth) / (steps(first) + steps(second));
    const double firstRight = left + firstWidth + tracking * steps(first);
    return lettered(weight, cap, baseline, {{first, left, firstRight}, {second, firstRight + gap, right}});
}

}  // namespace

TextLine toolbarLabel(ToolbarItem item) {
    switch (item) {
        case ToolbarItem::General:
            return lettered(Weight::Bold, kToolbarCap, 622.52, {{"General", 400.76, 513.49}});
        case ToolbarItem::Sessions:
            return lettered(Weight::Bold, kToolbarCap, 622.52, {{"Sessions", 540.85, 672.91}});
        case ToolbarItem::Triggers:
            return lettered(Weight::Bold, kToolbarCap, 622.52, {{"Triggers", 697.37, 818.03}});
        case ToolbarItem::RizorAvude:
            return twoWords(Weight::Bold, kToolbarCap, 621.92, "Rizor", "Avude", 846.9, 1000.42, 7.8);
        case ToolbarItem::HotKeys:
            return twoWords(Weight::Bold, kToolbarCap, 621.92, "Hot", "Keys", 1030.09, 1160.18, 9.4);
        case ToolbarItem::Notifications:
            return lettered(Weight::Bold, kToolbarCap, 622.51, {{"Notifications", 1189.38, 1376.14}});
        case ToolbarItem::Appearance:
            return lettered(Weight::Bold, kToolbarCap, 622.51, {{"Appearance", 1400.95, 1580.13}});
        case ToolbarItem::Statistics:
            return lettered(Weight::Bold, kToolbarCap, 621.94, {{"Statistics", 2153.73, 2291.47}});
    }
    return {};
}

TextLine enableTriggersLabel() {
    return twoWords(Weight::Bold, kCheckboxLabelCap, 500.1, "Enable", "Triggers", 645.91, 907.13, 9.3);
}

// "Name" stands further from "Trigger" than a word space would put it.
TextLine tableHeading() {
    return lettered(Weight::Regular, kHeadingCap, 395.41, {{"Trigger", 606.23, 705.78}, {"Name", 721.89, 804.16}});
}

// Every name opens with the same "Activate", standing at the same places in
// all six rows; "When" opens the rest of rows 3 to 6 at one place, and the
// third words of rows 3 and 4 start together. In row 2 the "o" of "To"
// tucks under the T's arm.
std::array<TextLine, 6> triggerNames() {
    static constexpr double kActivateRight = 747.86;
    constexpr double kWhen = 757.36;
    constexpr double kThirdWord = 874.57;
    auto row = [](double baseline, std::initializer_list<Run> rest) {
        std::vector<BezierPath> glyphs =
            lettered(Weight::Regular, kRowCap, baseline, {{"Activate", 601.24, kActivateRight}}).glyphs();
        const TextLine restOfName = lettered(Weight::Regular, kRowCap, baseline, rest, kRowWordSpacing);
        glyphs.insert(glyphs.end(), restOfName.glyphs().begin(), restOfName.glyphs().end());
        return TextLine(std::move(glyphs));
    };

    // Row 2's two runs share one letter spacing, found from their natural
    // widths so that the second ends at the row's right end.
    constexpr std::string_view kBeforeKern = "On Home WiFi When Connected T";
    constexpr std::string_view kAfterKern = "o Power Adapter";
    constexpr double kRow2Left = 758.29, kRow2Right = 1661.68, kKern = 3.0;
    const double beforeWidth = lettered(Weight::Regular, kRowCap, 0, {{kBeforeKern, 0, std::nullopt}}, kRowWordSpacing)
                                   .ink()
                                   .width;
    const double afterWidth =
        lettered(Weight::Regular, kRowCap, 0, {{kAfterKern, 0, std::nullopt}}, kRowWordSpacing).ink().width;
    const double row2Tracking =
        (kRow2Right - kRow2Left + kKern - beforeWidth - afterWidth) / (steps(kBeforeKern) + steps(kAfterKern));
    const double tuckedO = kRow2Left + beforeWidth + row2Tracking * steps(kBeforeKern) - kKern;

    return {
        row(325.57, {{"From 9AM-5PM", kActivateRight + 12.35, 1044.93}}),
        row(270.4, {{kBeforeKern, kRow2Left, std::nullopt, {}, row2Tracking}, {kAfterKern, tuckedO, kRow2Right}}),
        row(215.63, {{"When Bluetooth Headphones Are Connected", kWhen, 1561.35, {kThirdWord}}}),
        row(161.48, {{"When Headphones Are Plugged In", kWhen, 1369.99, {kThirdWord}}}),
        row(106.39, {{"When Time Machine Backup Is In Progress", kWhen, 1513.83}}),
        row(52.83, {{"When CPU Utilization is > 80%", kWhen, 1307.29}}),
    };
}

}  // namespace drawing::welcome::features02
