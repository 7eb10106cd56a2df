#include "drawing/Resizing.h"
#include "drawing/StatusIconKit.h"
#include "drawing/menubar/TracedOutline.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Rect;
using platform::graphics::Size;

// A glass coffee carafe: a round bowl drawn as a thick wall, a solid collar
// with a spout at the upper left, a handle slanting down at the right and
// two glints inside. Running, the bowl holds coffee.

namespace {

constexpr Size kCoffeePotCanvas{18, 15};
// Control arm of a quarter ellipse per unit of radius.
constexpr double kPotQuarter = 0.5522847498;

// Outline clockwise, the inside of the bowl counter-clockwise (left open).
BezierPath carafe() {
    BezierPath path = drawing::TracedOutline({2.07, 10.63})
                          .corner()
                          .line({0.82, 14.8})
                          .curve({1.04, 15})
                          .line({12.19, 12.79})
                          .curve({12.33, 12.63})
                          .line({12.33, 11.94})
                          .line({15, 11.94})
                          .curve({15.84, 11.44})
                          .line({17.93, 6.87})
                          .curve({17.43, 5.83}, {-0.95, -0.3})
                          .curve({17.09, 5.77})
                          .curve({16.24, 6.27})
                          .line({14.38, 10.33})
                          .line({12.25, 10.33})
                          .corner()
                          .curve({14, 6.24})
                          .curve({7, 0.06}, {14, 6.24 - 6.18 * kPotQuarter}, {7 + 7 * kPotQuarter, 0.06})
                          .curve({0, 6.24}, {7 - 7 * kPotQuarter, 0.06}, {0, 6.24 - 6.18 * kPotQuarter})
                          .curveToStart()
                          .path();
    drawing::TracedOutline({1.82, 6.24})
        .curve({7, 1.67}, {1.82, 6.24 - 4.57 * kPotQuarter}, {7 - 5.18 * kPotQuarter, 1.67})
        .curve({12.17, 6.24}, {7 + 5.17 * kPotQuarter, 1.67}, {12.17, 6.24 - 4.57 * kPotQuarter})
        .curve({9.65, 10.17})
        .line({4.35, 10.17})
        .curveToStart()
        .appendTo(path);
    return path;
}

// A wavy surface over a body that follows the bowl.
BezierPath coffee() {
    return drawing::TracedOutline({2.2, 6.82})
        .corner()
        .curve({4.91, 6.29}, {1, 0})
        .curve({7.7, 7.08})
        .curve({9.77, 7.75}, {1, 0})
        .curve({11.5, 7.21})
        .corner()
        .curve({6.84, 2.5}, {-1, 0})
        .curveToStart()
        .path();
}

// A small drop near the left wall.
BezierPath lowerGlint() {
    return drawing::TracedOutline({2.98, 7.63})
        .corner()
        .curve({3.24, 6.98}, {0, -1})
        .curve({2.9, 6.54}, {-1, 0})
        .curve({2.57, 6.9}, {0, 1})
        .curveToStart()
        .path();
}

// A curved dash above it, following the wall.
BezierPath upperGlint() {
    return drawing::TracedOutline({3.21, 7.82})
        .direction({-1, 0})
        .curve({2.99, 8.1}, {0, 1})
        .curve({4.36, 9.61}, {1, 0})
        .curve({4.6, 9.38}, {0, -1})
        .curve({4.39, 9.19}, {-1, 0})
        .curve({3.47, 8.07}, {0, -1})
        .curveToStart()
        .path();
}

void drawCoffeePot(StatusIconKit::Context& ctx, bool withCoffee) {
    const Color black = Color::black();
    ctx.setFillColor(black);
    ctx.fillPath(carafe());
    if (withCoffee) ctx.fillPath(coffee());
    ctx.fillPath(lowerGlint());
    ctx.fillPath(upperGlint());
}

}  // namespace

void StatusIconKit::drawCoffeePotOn_statusWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, kCoffeePotCanvas, frame, resizing, [&ctx](double) { drawCoffeePot(ctx, true); });
}

void StatusIconKit::drawCoffeePotOff_statusWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, kCoffeePotCanvas, frame, resizing, [&ctx](double) { drawCoffeePot(ctx, false); });
}
