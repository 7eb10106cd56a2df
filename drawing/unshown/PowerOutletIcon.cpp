#include "drawing/FillPath.h"
#include "drawing/PathShapes.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"

// A wall socket with two flat slots and an arched earth hole on a
// grey-framed plate.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::PathDirection;
using platform::graphics::Rect;
using platform::graphics::WindingRule;

namespace {

constexpr Color kFrameGrey{0.443, 0.443, 0.443, 1};
constexpr Color kPlateLight{0.957, 0.957, 0.957, 1};
constexpr Color kPlateDark{0.792, 0.792, 0.792, 1};
constexpr Color kFaceWhite{1, 1, 1, 1};
constexpr Color kRimLight{0.953, 0.953, 0.953, 1};
constexpr Color kRimDark{0.906, 0.906, 0.906, 1};
constexpr Color kHole{0.278, 0.278, 0.278, 1};

// The plate sits inside the frame's border, so its corners follow the frame's less the border.
constexpr double kPlateRadius = 103;

BezierPath plate(double top) {
    BezierPath path = BezierPath::roundedRect({68.08, 62.45, 885.7, top - 62.45}, kPlateRadius, kPlateRadius);
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

// A flat-bottomed shape with upright sides and a half-round top, even-odd.
BezierPath arch(double left, double right, double bottom, double top) {
    const double r = (right - left) / 2;
    BezierPath path;
    path.moveTo({left, bottom});
    path.lineTo({right, bottom});
    drawing::appendArc(path, {left + r, top - r}, r, 0, drawing::kPi, PathDirection::CounterClockwise, false);
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

using drawing::fill;

}  // namespace

void StatusIconKit::drawPowerOutletIconWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {1024, 1024}, frame, resizing, [&](double) {
        fill(ctx, BezierPath::roundedRect({50.47, 41.59, 922.65, 940.7}, 120.6, 120.6), kFrameGrey);
        fill(ctx, plate(965.46), kPlateLight);
        fill(ctx, plate(924.46), kPlateDark);
        fill(ctx, BezierPath::roundedRect({123.8, 128.84, 774.3, 836.6}, 91.6, 91.6), kFaceWhite);

        // Each slot is three nested rectangles; both slots are painted ring by ring.
        const Rect leftSlot[3] = {
            {238.39, 487.59, 177.33, 368.12}, {258.05, 505.82, 138.01, 331.64}, {294.29, 543.19, 65.54, 256.92}};
        const Rect rightSlot[3] = {
            {614.3, 513.17, 171.32, 322.6}, {630.95, 529.29, 138.01, 290.36}, {666.87, 568.27, 65.54, 212.23}};
        const Color ringColours[3] = {kRimLight, kRimDark, kHole};
        for (int ring = 0; ring < 3; ++ring) {
            ctx.setFillColor(ringColours[ring]);
            ctx.fillRect(leftSlot[ring]);
            ctx.fillRect(rightSlot[ring]);
        }

        // The earth hole nests the same way, inset as the left slot is.
        fill(ctx, arch(388.97, 644.38, 187.56, 458.11), kRimLight);
        fill(ctx, arch(408.63, 624.72, 205.79, 439.88), kRimDark);
        fill(ctx, arch(444.87, 588.48, 243.16, 402.51), kHole);
    });
}
