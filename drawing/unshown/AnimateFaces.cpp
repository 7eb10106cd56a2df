#include "drawing/PathShapes.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"

// White figures of faces: an eye, an owl and a laughing face with its tongue out.

using platform::graphics::AffineTransform;
using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::PathDirection;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace {

using drawing::kCcw;
using drawing::kCw;


Rect circleBox(Point c, double diameter) { return {c.x - diameter / 2, c.y - diameter / 2, diameter, diameter}; }

// An eyelid: a band arching from the eye's corners (x 1 to 132) at `edge`
// to `peak`, thinning to points at the corners; `innerPeak` is where its
// inner edge crosses the middle. Arches up when peak > edge, down otherwise.
BezierPath eyelid(double edge, double peak, double innerPeak) {
    const double rise = peak > edge ? 1 : -1;
    const double cornerY = edge + rise * 1.0;
    auto y = [&](double fraction, double toward) { return edge + (toward - edge) * fraction; };
    BezierPath path;
    path.moveTo({1, cornerY});
    path.curveTo({66.5, peak}, {10, y(0.5, peak)}, {40, peak});
    path.curveTo({132, cornerY}, {93, peak}, {123, y(0.5, peak)});
    path.lineTo({124.5, edge});
    path.curveTo({66.5, innerPeak}, {116, y(0.5, innerPeak)}, {92, innerPeak});
    path.curveTo({8.5, edge}, {41, innerPeak}, {17, y(0.5, innerPeak)});
    path.close();
    return path;
}

// The left half of the owl's head, clockwise: from the middle of the chin
// round the cheek up to the ear tuft, then along the slanting brow down to
// the head's middle line.
BezierPath owlHeadLeft(double middle) {
    BezierPath path;
    path.moveTo({middle, 1});
    path.curveTo({1.5, 46}, {30, 1}, {1.5, 18});
    path.curveTo({6, 99.38}, {1.5, 72}, {3, 90});
    path.curveTo({middle, 74}, {20, 88}, {50, 78});
    path.close();
    return path;
}

}  // namespace

void StatusIconKit::drawAnimateEye(Context& ctx) {
    const Point centre{66.5, 49.94};
    ctx.setFillColor(Color::white());
    ctx.fillPath(eyelid(63.6, 97.8, 89.8));
    ctx.fillPath(eyelid(36.16, 2.08, 10.08));

    BezierPath iris = BezierPath::oval({centre.x - 45.5, centre.y - 46, 91, 92}, kCcw);
    iris.appendOval(circleBox(centre, 78), kCw);
    ctx.fillPath(iris);

    BezierPath pupil = BezierPath::oval(circleBox(centre, 59), kCcw);
    pupil.appendOval(circleBox({57.5, 61}, 24.5), kCw);
    pupil.appendOval(circleBox({77, 38.5}, 9), kCw);
    ctx.fillPath(pupil);
}

void StatusIconKit::drawAnimateOwl(Context& ctx) {
    const Point leftEye{34.3, 50.2};
    const Point rightEye{99.3, 50.2};
    const double middle = 66.535;

    ctx.setFillColor(Color::white());
    for (Point eye : {leftEye, rightEye}) {
        BezierPath eyeball = BezierPath::oval(circleBox(eye, 21), kCcw);
        eyeball.appendOval(circleBox({eye.x + 4.2, eye.y + 4.2}, 5), kCw);
        ctx.fillPath(eyeball);
    }

    // Both halves clockwise (the right one mirrored, then turned back), so
    // that every hole runs against the half it sits in.
    BezierPath head = owlHeadLeft(middle);
    head.appendPath(drawing::reversed(owlHeadLeft(middle).transformed(AffineTransform{-1, 0, 0, 1, 2 * middle, 0})));
    head.appendOval(circleBox(leftEye, 33.5), kCcw);
    head.appendOval(circleBox(rightEye, 33.5), kCcw);
    BezierPath beak;
    beak.moveTo({58.5, 45});
    beak.curveTo({middle, 28}, {58.5, 38}, {64, 31});
    beak.curveTo({74.5, 45}, {69, 31}, {74.5, 38});
    beak.close();
    head.appendPath(beak);
    ctx.fillPath(head);
}

void StatusIconKit::drawAnimateEmojiWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {100, 100}, frame, resizing, [&](double) {
        ctx.setFillColor(Color::white());
        ctx.fillPath(BezierPath::oval({8.66, 2.75, 2, 1.76}));

        BezierPath face = BezierPath::oval({0, 0, 100, 100}, kCcw);
        // Closed, laughing eyes: arcs bowed upward, cut out of the face.
        for (double x : {32.0, 68.0}) {
            face.appendPath(drawing::arcBand({x, 56}, 11, 6, drawing::degrees(20), drawing::degrees(160), kCw));
        }
        // The open mouth, clockwise, running round the tongue that rises from its floor.
        const Point mouth{50, 44};
        const double r = 28;
        face.moveTo({mouth.x - r, mouth.y});
        face.lineTo({mouth.x + r, mouth.y});
        drawing::appendArc(face, mouth, r, 0, drawing::degrees(-50), kCw, false);
        drawing::appendArc(face, {58, 28}, 10, 0, drawing::kPi, kCcw, false);
        drawing::appendArc(face, mouth, r, drawing::degrees(-94.1), -drawing::kPi, kCw, false);
        face.close();
        ctx.fillPath(face);
    });
}
