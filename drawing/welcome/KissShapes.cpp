#include "drawing/welcome/KissShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/PathShapes.h"
#include "drawing/welcome/SmoothOutline.h"
#include "drawing/welcome/WelcomeFrame.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::PathDirection;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace drawing::welcome::kiss {

namespace {

// The same knot seen in the mirror about x = axis, travelled the other way.
Knot mirrored(const Knot& k, double axis) {
    Knot m{{2 * axis - k.at.x, k.at.y}, -k.headingOut.value_or(k.heading), {}, false};
    if (k.headingOut) m.headingOut = -k.heading;
    return m;
}

// The right half of the heart, from the lower tip round the right lobe into
// the cleft. The lobe is nearly a quarter ellipse from its widest point to
// its top.
const Point kTip{kHeartAxis, 386.98};
const Point kTipRight{1372.97, 400.30};   // where the shade's inner edge meets the outline, mirrored
const Point kLobeJoin{1423.01, 801.31};   // where the shade's inner edge leaves the lobe
std::vector<Knot> heartRightHalf() {
    return {
        {kTip, 0},
        {kTipRight, 38},
        {{1549.0, 566.0}, 60},
        {{1581.71, 661.9}, 90},
        {{1450.85, 804.05}, 180},
        {kLobeJoin, 191.1},
        {{kHeartAxis, 752.21}, 242, 118},
    };
}

// Knots of the whole heart, counter-clockwise from the tip.
std::vector<Knot> heartKnots() {
    std::vector<Knot> knots = heartRightHalf();
    std::vector<Knot> right = knots;
    // The left half: the right one mirrored and walked back, without the tip and the cleft again.
    for (size_t i = right.size() - 1; i-- > 1;) knots.push_back(mirrored(right[i], kHeartAxis));
    return knots;
}

// A rear finger: a band 2r wide leaning to the right, its square-cut base on
// the box's bottom edge starting at the box's left edge, its round tip in the
// box's upper-right corner. The palm covers the base.
struct FingerAxis {
    Point baseLeft;  // the base's left end, the box's lower-left corner
    Point tip;       // centre of the round tip
    double radius;
    double angle;  // lean, radians from +x
};

FingerAxis fingerIn(Rect box, double radius) {
    Point tip{box.maxX() - radius, box.maxY() - radius};
    // The left edge runs from the base's left end to the tip circle's left
    // tangent point; find the lean where those line up.
    auto misalignment = [&](double a) {
        return std::cos(a) * (tip.y - box.minY()) - std::sin(a) * (tip.x - box.minX()) + radius;
    };
    double low = degrees(10), high = degrees(89);
    for (int i = 0; i < 60; ++i) {
        double mid = (low + high) / 2;
        (misalignment(mid) > 0 ? low : high) = mid;
    }
    return {{box.minX(), box.minY()}, tip, radius, (low + high) / 2};
}

// Where a line from the tip circle's point at `angle`, running back along the
// lean, meets the base line.
Point downToBase(const FingerAxis& f, double angle) {
    Point p{f.tip.x + f.radius * std::cos(angle), f.tip.y + f.radius * std::sin(angle)};
    double run = (p.y - f.baseLeft.y) / std::tan(f.angle);
    return {p.x - run, f.baseLeft.y};
}

BezierPath finger(const FingerAxis& f) {
    BezierPath path;
    path.moveTo(downToBase(f, f.angle - kPi / 2));
    appendArc(path, f.tip, f.radius, f.angle - kPi / 2, f.angle + kPi / 2, PathDirection::CounterClockwise, false);
    path.lineTo(f.baseLeft);
    path.close();
    return path;
}

// The strip of the finger on its thumb side, reaching right to x = rightEdge.
BezierPath strip(const FingerAxis& f, double rightEdge) {
    double cosine = std::clamp((rightEdge - f.tip.x) / f.radius, -1.0, 1.0);
    double start = std::acos(cosine);  // where the tip reaches rightEdge
    BezierPath path;
    path.moveTo(downToBase(f, start));
    appendArc(path, f.tip, f.radius, start, f.angle + kPi / 2, PathDirection::CounterClockwise, false);
    path.lineTo(f.baseLeft);
    path.close();
    return path;
}

struct FingerBox {
    Rect finger;
    double radius;
    double stripRight;
};

const FingerBox kRightFingers[3] = {
    {{1482.10, 293.66, 101.75, 154.36}, 27, 1548.15},
    {{1547.34, 357.38, 87.34, 118.56}, 25, 1599.47},
    {{1506.56, 230.57, 181.30, 278.65}, 27, 1654.54},
};

// The right palm, counter-clockwise from the wrist's bottom edge: up the
// wrist's right side, along the hand's outer edge to the front finger's tip,
// down into the notch, over the thumb and down the inner edge back to the
// wrist. Indices of the knots the shading shares are named.
constexpr double kWristLeft = 1374.24, kWristRight = 1529.53, kWristBottom = 21.12, kCorner = 11.49;
enum PalmKnot {
    WristBottomLeft,
    WristBottomRight,
    WristRightCorner,
    WristRightTop,
    OuterEdge,
    FingerOutermost,
    FingerTipShade,
    FingerTop,
    FingerInner,
    Notch,
    ThumbLower,
    ThumbOutermost,
    ThumbTipShade,
    ThumbTop,
    ThumbInner,
    InnerEdge,
    InnerEdgeLow,
    WristLeftTop,
    WristLeftCorner,
    PalmKnotCount
};

std::vector<Knot> palmKnots() {
    std::vector<Knot> k(PalmKnotCount);
    k[WristBottomLeft] = {{kWristLeft + kCorner, kWristBottom}, 0, {}, true};
    k[WristBottomRight] = {{kWristRight - kCorner, kWristBottom}, 0};
    k[WristRightCorner] = {{kWristRight, kWristBottom + kCorner}, 90, {}, true};
    k[WristRightTop] = {{kWristRight, 114.86}, 90, 48};
    k[OuterEdge] = {{1695.40, 339.98}, 66};
    k[FingerOutermost] = {{1738.79, 478.0}, 90};
    k[FingerTipShade] = {{1733.47, 504.77}, 122};
    k[FingerTop] = {{1704.01, 521.02}, 180};
    k[FingerInner] = {{1664.0, 470.0}, 243};
    k[Notch] = {{1518.05, 230.57}, 218, 62};
    k[ThumbLower] = {{1585.0, 318.0}, 42};
    k[ThumbOutermost] = {{1620.80, 368.20}, 90};
    k[ThumbTipShade] = {{1612.10, 389.60}, 130};
    k[ThumbTop] = {{1587.85, 399.80}, 180};
    k[ThumbInner] = {{1564.19, 390.17}, 215};
    k[InnerEdge] = {{1452.0, 292.0}, 228};
    k[InnerEdgeLow] = {{1386.0, 170.0}, 256};
    k[WristLeftTop] = {{kWristLeft, 90.0}, 270, {}, true};
    k[WristLeftCorner] = {{kWristLeft, kWristBottom + kCorner}, 270};
    return k;
}

// The knots from `first` to `last` (inclusive, walking forward round the palm).
std::vector<Knot> palmRun(PalmKnot first, PalmKnot last) {
    std::vector<Knot> all = palmKnots();
    std::vector<Knot> run;
    for (int i = first;; i = (i + 1) % PalmKnotCount) {
        run.push_back(all[static_cast<size_t>(i)]);
        if (i == last) break;
    }
    return run;
}

}  // namespace

BezierPath heart() { return smoothContour(heartKnots()); }

BezierPath heartShade() {
    std::vector<Knot> right = heartRightHalf();
    Knot start = mirrored(right[1], kHeartAxis);  // the left twin of the point beside the tip
    start.headingOut = start.heading;
    start.heading = 208;  // arriving along the inner edge
    std::vector<Knot> knots{start};
    for (size_t i = 0; i + 1 < right.size(); ++i) knots.push_back(right[i]);
    knots.back().headingOut = 352;  // leaving the lobe down the inner edge
    for (Knot k : std::vector<Knot>{{{1482.31, 771.59}, 314.7},
                                    {{1524.66, 684.93}, 276.8},
                                    {{1497.84, 563.41}, 243.4},
                                    {{1417.49, 470.26}, 222.1}})
        knots.push_back(k);
    return smoothContour(knots);
}

BezierPath smile() {
    return smoothContour({
        {{1296.45, 595.46}, -72},
        {{kHeartAxis, 559.64}, 0},
        {{1394.00, 595.46}, 72},
        {{1383.04, 610.38}, 180},
        {{1372.08, 602.32}, 252.6},
        {{kHeartAxis, 582.61}, 180},
        {{1318.37, 602.32}, 107.4},
        {{1307.42, 610.38}, 180},
    });
}

Hand rightHand() {
    Hand hand;
    for (size_t i = 0; i < 3; ++i) {
        FingerAxis axis = fingerIn(kRightFingers[i].finger, kRightFingers[i].radius);
        hand.fingers[i] = finger(axis);
        hand.strips[i] = strip(axis, kRightFingers[i].stripRight);
    }
    hand.palm = smoothContour(palmKnots());
    return hand;
}

Hand leftHand() {
    Hand right = rightHand();
    Hand hand;
    for (size_t i = 0; i < 3; ++i) {
        hand.fingers[i] = mirroredAboutX(right.fingers[i], kHandsAxis);
        hand.strips[i] = mirroredAboutX(right.strips[i], kHandsAxis);
    }
    hand.palm = mirroredAboutX(right.palm, kHandsAxis);
    return hand;
}

BezierPath rightThumbShade() {
    std::vector<Knot> knots = palmRun(Notch, ThumbTipShade);
    knots.back().headingOut = 238;
    knots.push_back({{1541.0, 300.0}, 236});
    knots.push_back({{1509.56, 250.0}, 262});
    knots.front().heading = 290;
    return smoothContour(knots);
}

BezierPath rightEdgeShade() {
    std::vector<Knot> knots{{{1489.91, kWristBottom}, 0, {}, true}};
    for (const Knot& k : palmRun(WristBottomRight, FingerTipShade)) knots.push_back(k);
    knots.back().headingOut = 250;
    knots.push_back({{1700.0, 420.0}, 250});
    knots.push_back({{1600.0, 200.0}, 238});
    knots.push_back({{1505.0, 70.0}, 245});
    knots.front().heading = 265;
    return smoothContour(knots);
}

BezierPath leftShade() {
    // Built on the right palm's outline and mirrored: the thumb's outer half
    // and the band down the inner edge, there the right palm's left side.
    std::vector<Knot> knots = palmRun(ThumbTipShade, WristBottomLeft);
    knots.back().lineToNext = true;
    knots.push_back({{kWristLeft + 38.71, kWristBottom}, 0, 82});
    knots.push_back({{1425.0, 150.0}, 72});
    knots.push_back({{1500.0, 270.0}, 50});
    knots.push_back({{1580.0, 352.0}, 40});
    knots.front().headingOut = knots.front().heading;
    knots.front().heading = 40;
    return mirroredAboutX(smoothContour(knots), kHandsAxis);
}

void paintThankYou(Context& ctx, Color floorRule) {
    const Palette c{
        floorRule,
        {1, 0.239, 0.263, 1},      // heart
        {0.843, 0.18, 0.18, 1},    // shaded right side of the heart
        {0.275, 0.275, 0.286, 1},  // eyes and smile
        {0.859, 0.6, 0.459, 1},    // rear fingers
        {0.969, 0.69, 0.506, 1},   // light strips on the rear fingers
        {1, 0.784, 0.624, 1},      // palms with wrist, thumb and front finger
        {1, 0.725, 0.541, 1},      // shading on the palms
    };
    paintClipped(ctx, BezierPath::rect(kArtworkClip), [&] {
        fillShape(ctx, heart(), c[2]);
        fillShape(ctx, heartShade(), c[3]);
        fillOval(ctx, kLeftEye, c[4]);
        fillOval(ctx, kRightEye, c[4]);
        fillShape(ctx, smile(), c[4]);

        // The palm hides the rear fingers' lower parts; the shading lies on the palm.
        auto paintHand = [&](const Hand& hand) {
            fillShape(ctx, hand.fingers[0], c[5]);
            fillShape(ctx, hand.strips[0], c[6]);
            fillShape(ctx, hand.fingers[1], c[5]);
            fillShape(ctx, hand.fingers[2], c[5]);
            fillShape(ctx, hand.strips[1], c[6]);
            fillShape(ctx, hand.strips[2], c[6]);
            fillShape(ctx, hand.palm, c[7]);
        };
        paintHand(rightHand());
        fillShape(ctx, rightThumbShade(), c[8]);
        fillShape(ctx, rightEdgeShade(), c[8]);
        paintHand(leftHand());
        fillShape(ctx, leftShade(), c[8]);
    });
    paintFloorRule(ctx, c[1]);
}

}  // namespace drawing::welcome::kiss
