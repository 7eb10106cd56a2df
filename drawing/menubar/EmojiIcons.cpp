#include <cmath>

#include "drawing/PathShapes.h"
#include "drawing/Resizing.h"
#include "drawing/StatusIconKit.h"
#include "drawing/menubar/TracedOutline.h"

using platform::graphics::AffineTransform;
using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::PathDirection;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::Size;

// A face asleep (closed eyes, round mouth, rising Z letters) while idle and
// a smiling face with its tongue out while a session runs. The face is a
// counter-clockwise outline; eyes and mouth run clockwise and stay open.

namespace {

constexpr Size kEmojiCanvas{15, 15};

double angleOf(Point centre, Point p) { return std::atan2(p.y - centre.y, p.x - centre.x); }

// Three Z letters with slanted outer corners, rising to the upper right.
constexpr Point kSleepLetters[3][10] = {
    {{8.39, 11.76}, {7.97, 12.75}, {5.45, 12.75}, {5.45, 11.58}, {6.57, 11.58},
     {5.23, 10.25}, {5.64, 9.25}, {8.17, 9.25}, {8.17, 10.42}, {7.05, 10.42}},
    {{11.69, 12.53}, {11.28, 13.53}, {8.75, 13.53}, {8.75, 12.36}, {9.87, 12.36},
     {8.53, 11.02}, {8.95, 10.03}, {11.48, 10.03}, {11.48, 11.2}, {10.36, 11.2}},
    {{15, 13.31}, {14.59, 14.31}, {12.06, 14.31}, {12.06, 13.14}, {13.18, 13.14},
     {11.84, 11.8}, {12.25, 10.81}, {14.78, 10.81}, {14.78, 11.97}, {13.66, 11.97}},
};

BezierPath sleepLetter(const Point (&vertices)[10]) {
    BezierPath letter;
    for (const Point& p : vertices) {
        if (letter.isEmpty()) {
            letter.moveTo(p);
        } else {
            letter.lineTo(p);
        }
    }
    letter.close();
    return letter;
}

// A closed eye bowed downward, wound clockwise.
BezierPath closedEye() {
    return drawing::TracedOutline({2.85, 5.81})
        .corner()
        .line({3.37, 6.86})
        .corner()
        .curve({4.67, 6.53}, {1, 0})
        .curve({5.96, 6.85})
        .corner()
        .line({6.48, 5.81})
        .corner()
        .curve({4.67, 5.36}, {-1, 0})
        .curveToStart()
        .path();
}

BezierPath sleepingFace() {
    const Point centre{7.39, 7.5};
    const double radius = 7.39;
    const Point stepStart{14.47, 9.64};
    const Point stepEnd{9.08, 14.7};

    BezierPath face;
    // The disc less a stepped bite at its upper right, where the letters stand.
    face.moveTo(stepStart);
    for (const Point p : {Point{12.64, 9.64}, Point{12.64, 8.86}, Point{9.34, 8.86}, Point{9.34, 8.08},
                          Point{4.86, 8.08}, Point{3.85, 10.52}, Point{4.28, 10.95}, Point{4.28, 13.92},
                          Point{7.59, 13.92}, Point{7.59, 14.7}, stepEnd}) {
        face.lineTo(p);
    }
    drawing::appendArc(face, centre, radius, angleOf(centre, stepEnd), angleOf(centre, stepStart) + 2 * drawing::kPi,
                       PathDirection::CounterClockwise, false);
    face.close();

    const BezierPath leftEye = closedEye();
    face.appendPath(leftEye);
    face.appendOval(Rect(6.61, 2.25, 1.56, 1.55), PathDirection::Clockwise);
    face.appendPath(leftEye.transformed(AffineTransform::translation(5.44, 0)));
    return face;
}

}  // namespace

void StatusIconKit::drawEmoji_Off_DarkWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, kEmojiCanvas, frame, resizing, [&ctx](double) {
        const Color black = Color::black();
        ctx.setFillColor(black);
        for (const auto& vertices : kSleepLetters) ctx.fillPath(sleepLetter(vertices));
        ctx.fillPath(sleepingFace());
    });
}

namespace {

BezierPath tongue() {
    return drawing::TracedOutline({10.53, 4.23})
        .line({10.37, 4.51})
        .corner()
        .curve({8.66, 3.52}, {-0.77, -0.64})
        .line({8.82, 3.25})
        .corner()
        .curve({10.16, 2.88})
        .curveToStart()
        .path();
}

// An arch: the upper half of a ring, wound clockwise.
void appendArchedEye(BezierPath& path, Point centre) {
    constexpr double outer = 1.775;
    constexpr double inner = 0.59;
    drawing::appendArc(path, centre, outer, drawing::kPi, 0, PathDirection::Clockwise, true);
    drawing::appendArc(path, centre, inner, 0, drawing::kPi, PathDirection::CounterClockwise, false);
    path.close();
}

// The lower half of a ring with a lobe at its lower right where the tongue
// lies, wound clockwise.
void appendSmile(BezierPath& path) {
    const Point centre{7.5, 7.5};
    constexpr double outer = 4.14;
    constexpr double inner = 2.96;
    const Point lobeStart{11.15, 5.53};
    const Point lobeEnd{7.39, 3.36};

    path.moveTo({3.36, 7.5});
    drawing::appendArc(path, centre, inner, drawing::kPi, 2 * drawing::kPi, PathDirection::CounterClockwise, false);
    drawing::appendArc(path, centre, outer, 0, angleOf(centre, lobeStart), PathDirection::Clockwise, false);
    // The lobe bulges out to x 11.84 and down to y 1.57.
    const Point lobe[] = {{11.55, 4.83}, {10.76, 1.86}, {9.67, 1.57}, {7.79, 2.65}};
    const Point directions[] = {{0.4, -0.7}, {-0.862, -0.507}, {-1, 0}, {-0.4, 0.71}};
    path.lineTo(lobe[0]);
    for (std::size_t i = 1; i < std::size(lobe); ++i) {
        drawing::appendDirectedCurve(path, lobe[i - 1], lobe[i], directions[i - 1], directions[i]);
    }
    drawing::appendArc(path, centre, outer, angleOf(centre, lobeEnd), -drawing::kPi, PathDirection::Clockwise,
                       false);
    path.close();
}

BezierPath smilingFace() {
    BezierPath face = BezierPath::oval(Rect(0, 0, 15, 15));
    appendArchedEye(face, {9.87, 9.08});
    appendArchedEye(face, {5.13, 9.08});
    appendSmile(face);
    return face;
}

}  // namespace

void StatusIconKit::drawEmoji_On_DarkWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, kEmojiCanvas, frame, resizing, [&ctx](double) {
        const Color black = Color::black();
        ctx.setFillColor(black);
        ctx.fillPath(tongue());
        ctx.fillPath(smilingFace());
    });
}
