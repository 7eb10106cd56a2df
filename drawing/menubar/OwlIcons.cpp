#include "drawing/StatusIconKit.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;

// An owl's head with ear tufts and a beak, built from two mirror-image
// halves that meet on x = 9.47 (the fill closes each half with a straight
// line along it). Idle it is a solid face; running it opens two eyes.

namespace {

void appendLeftHalf(BezierPath& path) {
    path.moveTo({9.47, 0.33});
    path.curveTo({6.93, 1.33}, {8.43, 0.33}, {7.89, 1.37});
    path.curveTo({-0.07, 7.02}, {2.12, 1.12}, {-0.07, 3.63});
    path.curveTo({2.39, 11.39}, {-0.07, 9.5}, {2.39, 11.39});
    path.curveTo({1.59, 14.64}, {2.39, 11.39}, {0.52, 13.91});
    path.curveTo({6.02, 13.02}, {2.31, 15.12}, {4.78, 13.1});
    path.curveTo({9.47, 13.28}, {7.66, 12.91}, {8.14, 13.28});
}

void appendRightHalf(BezierPath& path) {
    path.moveTo({9.47, 13.28});
    path.curveTo({12.91, 13.02}, {10.79, 13.28}, {11.28, 12.91});
    path.curveTo({17.34, 14.64}, {14.16, 13.1}, {16.63, 15.12});
    path.curveTo({16.54, 11.39}, {18.41, 13.91}, {16.54, 11.39});
    path.curveTo({19, 7.02}, {16.54, 11.39}, {19, 9.5});
    path.curveTo({12, 1.33}, {19, 3.63}, {16.81, 1.12});
    path.curveTo({9.47, 0.33}, {11.04, 1.37}, {10.5, 0.33});
}

// Wound against the head, so it stays open.
void appendBeak(BezierPath& path) {
    path.moveTo({10.68, 6.76});
    path.curveTo({9.47, 6}, {10.12, 6.21}, {9.91, 6});
    path.curveTo({8.26, 6.76}, {9.02, 6}, {8.82, 6.21});
    path.curveTo({8.21, 4.68}, {8.07, 6.94}, {7.88, 5.5});
    path.curveTo({9.47, 3.02}, {8.3, 4.46}, {9.47, 3.02});
    path.curveTo({10.72, 4.68}, {9.47, 3.02}, {10.63, 4.46});
    path.curveTo({10.68, 6.76}, {11.05, 5.5}, {10.86, 6.94});
    path.close();
}

}  // namespace

void StatusIconKit::drawOwlOff_status(Context& ctx) {
    const Color black = Color::black();

    BezierPath head;
    appendLeftHalf(head);
    appendRightHalf(head);
    appendBeak(head);
    ctx.setFillColor(black);
    ctx.fillPath(head);
}

void StatusIconKit::drawOwlOn_status(Context& ctx) {
    const Color black = Color::black();

    // Each pupil is a disc with a small bite out of its outer upper edge, a glint.
    BezierPath leftPupil;
    leftPupil.moveTo({4.75, 9.1});
    leftPupil.curveTo({3.46, 8.4}, {4.21, 9.1}, {3.73, 8.82});
    leftPupil.curveTo({3.63, 8.45}, {3.51, 8.43}, {3.57, 8.45});
    leftPupil.curveTo({4.02, 8.06}, {3.85, 8.45}, {4.02, 8.27});
    leftPupil.curveTo({3.63, 7.67}, {4.02, 7.84}, {3.85, 7.67});
    leftPupil.curveTo({3.26, 7.96}, {3.45, 7.67}, {3.3, 7.79});
    leftPupil.curveTo({3.2, 7.55}, {3.22, 7.83}, {3.2, 7.69});
    leftPupil.curveTo({4.75, 6}, {3.2, 6.69}, {3.89, 6});
    leftPupil.curveTo({6.3, 7.55}, {5.6, 6}, {6.3, 6.69});
    leftPupil.curveTo({4.75, 9.1}, {6.3, 8.41}, {5.6, 9.1});
    leftPupil.close();
    ctx.setFillColor(black);
    ctx.fillPath(leftPupil);

    BezierPath rightPupil;
    rightPupil.moveTo({15.74, 7.96});
    rightPupil.curveTo({15.37, 7.67}, {15.7, 7.79}, {15.55, 7.67});
    rightPupil.curveTo({14.98, 8.06}, {15.15, 7.67}, {14.98, 7.84});
    rightPupil.curveTo({15.37, 8.44}, {14.98, 8.27}, {15.15, 8.44});
    rightPupil.curveTo({15.54, 8.4}, {15.43, 8.44}, {15.49, 8.43});
    rightPupil.curveTo({14.25, 9.1}, {15.27, 8.82}, {14.79, 9.1});
    rightPupil.curveTo({12.7, 7.55}, {13.39, 9.1}, {12.7, 8.4});
    rightPupil.curveTo({14.25, 6}, {12.7, 6.69}, {13.39, 6});
    rightPupil.curveTo({15.8, 7.55}, {15.11, 6}, {15.8, 6.69});
    rightPupil.curveTo({15.74, 7.96}, {15.8, 7.69}, {15.78, 7.83});
    rightPupil.close();
    ctx.setFillColor(black);
    ctx.fillPath(rightPupil);

    // The head with both eyes wound against it: they stay open around the pupils.
    BezierPath head;
    appendLeftHalf(head);
    head.moveTo({4.59, 9.93});
    head.curveTo({2.14, 7.52}, {3.24, 9.93}, {2.14, 8.86});
    head.curveTo({4.59, 5.11}, {2.14, 6.19}, {3.24, 5.11});
    head.curveTo({7.05, 7.52}, {5.95, 5.11}, {7.05, 6.19});
    head.curveTo({4.59, 9.93}, {5.07, 9.56}, {5.78, 8.88});
    head.close();
    appendRightHalf(head);
    head.moveTo({11.88, 7.52});
    head.curveTo({14.34, 5.11}, {11.88, 6.19}, {12.98, 5.11});
    head.curveTo({16.8, 7.52}, {15.7, 5.11}, {16.8, 6.19});
    head.curveTo({14.34, 9.93}, {16.8, 8.86}, {15.7, 9.93});
    head.curveTo({11.88, 7.52}, {13.15, 8.88}, {13.86, 9.56});
    head.close();
    appendBeak(head);
    ctx.setFillColor(black);
    ctx.fillPath(head);
}
