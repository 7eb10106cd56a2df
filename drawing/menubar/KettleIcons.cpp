/*
 * Fills one compound teapot path in black for both states, drawn in the context's own coordinates
 * (about 0 to 22 across, 0 to 15 up) with no scaling. While running, a separate tea shape is
 * filled over it. Because the tea is a second fill and not a subpath of the pot, it covers only
 * the hollow body where it lies, and the pot's other openings stay empty.
 */
#include "drawing/StatusIconKit.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;

// A teapot: spout at the left, lid knob on top, handle at the right. Its
// outline runs counter-clockwise and its four openings clockwise, so they
// stay empty. Running, the pot holds tea.

namespace {

BezierPath teapot() {
    // The outer contour starts at the handle's top and runs left over the lid and round the knob,
    // a circle of radius about 1.84 that tops out at y 15. It then goes out along the spout to its
    // mouth at y 11.25 near x 0 and back down its underside, across the base at y 0, and up round
    // the handle, which bulges out to x 22.
    BezierPath pot;
    pot.moveTo({17.72, 11.25});
    pot.curveTo({15.72, 10.72}, {16.99, 11.25}, {16.31, 11.07});
    pot.curveTo({12.64, 12.3}, {14.84, 11.47}, {13.79, 12.03});
    pot.curveTo({12.84, 13.13}, {12.76, 12.55}, {12.84, 12.83});
    pot.curveTo({11, 15}, {12.84, 14.15}, {12.01, 15});
    pot.curveTo({9.17, 13.13}, {10, 15}, {9.17, 14.15});
    pot.curveTo({9.37, 12.3}, {9.17, 12.83}, {9.25, 12.55});
    pot.curveTo({4.85, 9.05}, {7.49, 11.85}, {5.87, 10.68});
    pot.lineTo({2.89, 11.05});
    pot.curveTo({2.45, 11.25}, {2.77, 11.18}, {2.62, 11.25});
    pot.lineTo({0.62, 11.25});
    pot.curveTo({0.08, 10.95}, {0.4, 11.25}, {0.2, 11.12});
    pot.curveTo({0.08, 10.33}, {-0.02, 10.75}, {-0.04, 10.53});
    pot.lineTo({3.77, 3.7});
    pot.curveTo({5.34, 0.23}, {3.99, 2.43}, {4.53, 1.23});
    pot.curveTo({5.8, 0}, {5.46, 0.08}, {5.63, 0});
    pot.lineTo({16.16, 0});
    pot.curveTo({16.62, 0.23}, {16.33, 0}, {16.53, 0.07});
    pot.curveTo({17.9, 2.5}, {17.19, 0.9}, {17.6, 1.67});
    pot.curveTo({22, 6.88}, {20.19, 2.63}, {22, 4.53});
    pot.curveTo({17.72, 11.25}, {22, 9.28}, {20.07, 11.25});
    pot.close();
    // Spout opening.
    pot.moveTo({3.77, 6.23});
    pot.lineTo({1.67, 10});
    pot.lineTo({2.21, 10});
    pot.lineTo({4.26, 7.9});
    pot.curveTo({3.77, 6.23}, {4.04, 7.38}, {3.87, 6.83});
    pot.close();
    // The knob's hole.
    pot.moveTo({11, 13.75});
    pot.curveTo({11.62, 13.13}, {11.35, 13.75}, {11.62, 13.47});
    pot.curveTo({11, 12.5}, {11.62, 12.78}, {11.35, 12.5});
    pot.curveTo({10.39, 13.13}, {10.66, 12.5}, {10.39, 12.78});
    pot.curveTo({11, 13.75}, {10.39, 13.47}, {10.66, 13.75});
    pot.close();
    // The hollow body.
    pot.moveTo({15.89, 1.25});
    pot.lineTo({6.12, 1.25});
    pot.curveTo({4.9, 5}, {5.34, 2.33}, {4.9, 3.65});
    pot.curveTo({11, 11.25}, {4.9, 8.45}, {7.63, 11.25});
    pot.curveTo({17.11, 5}, {14.38, 11.25}, {17.11, 8.45});
    pot.curveTo({15.89, 1.25}, {17.11, 3.65}, {16.67, 2.33});
    pot.close();
    // The handle's opening.
    pot.moveTo({18.24, 3.8});
    pot.curveTo({18.33, 5}, {18.31, 4.2}, {18.33, 4.6});
    pot.curveTo({16.65, 9.8}, {18.33, 6.83}, {17.7, 8.5});
    pot.curveTo({17.72, 10}, {16.99, 9.93}, {17.36, 10});
    pot.curveTo({20.78, 6.88}, {19.41, 10}, {20.78, 8.6});
    pot.curveTo({18.24, 3.8}, {20.78, 5.33}, {19.68, 4.05});
    pot.close();
    return pot;
}

}  // namespace

// Idle, only the pot is drawn, so every opening, the body included, shows through.
void StatusIconKit::drawKettle_off(Context& ctx) {
    const Color black = Color::black();
    ctx.setFillColor(black);
    ctx.fillPath(teapot());
}

void StatusIconKit::drawKettle_on(Context& ctx) {
    const Color black = Color::black();
    ctx.setFillColor(black);
    ctx.fillPath(teapot());

    // The tea: a flat surface at y 7.5, clear of the body's walls.
    BezierPath tea;
    // The tea is inset about 0.6 from the hollow body on each side: its floor is at 1.87 against
    // 1.25, its left wall at 5.52 against 4.9 and its right at 16.56 against 17.11. This leaves a
    // rim of background between tea and pot.
    tea.moveTo({5.93, 7.1});
    tea.curveTo({5.52, 5}, {5.66, 6.42}, {5.52, 5.72});
    tea.curveTo({6.25, 2.17}, {5.52, 4}, {5.76, 3.05});
    tea.curveTo({6.79, 1.87}, {6.35, 1.97}, {6.57, 1.87});
    tea.lineTo({15.28, 1.87});
    tea.curveTo({15.82, 2.17}, {15.5, 1.87}, {15.7, 2});
    tea.curveTo({16.56, 5}, {16.31, 3.02}, {16.56, 3.97});
    tea.curveTo({16.14, 7.1}, {16.56, 5.72}, {16.41, 6.42});
    tea.curveTo({15.58, 7.5}, {16.04, 7.32}, {15.82, 7.5});
    tea.lineTo({6.5, 7.5});
    tea.curveTo({5.93, 7.1}, {6.25, 7.5}, {6.01, 7.35});
    tea.close();
    ctx.setFillColor(black);
    ctx.fillPath(tea);
}
