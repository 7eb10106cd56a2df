#include "drawing/StatusIconKit.h"
#include "drawing/welcome/KorvFeatures01Shapes.h"
#include "drawing/welcome/WelcomeFrame.h"

// The features illustration in the dark appearance: a drive, a display with
// two windows and a laptop with one, on a floor rule that starts 33 units in
// from the left edge.

void StatusIconKit::drawKorvFeatures01DarkWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    using namespace drawing::welcome;
    const features01::Appearance dark{
        .screens = {0.329, 0.333, 0.329, 1},
        .windowBodies = {0.118, 0.118, 0.118, 1},
        .contentTiles = {0.478, 0.482, 0.506, 1},
        .titleBars = {0.231, 0.231, 0.231, 1},
        .faceUnderlay = false,
        .floorRule = kFloorRuleDark,
        .floorRuleRect = {33.18, 20.46, 2691.65, 4.17},
    };
    drawFramed(ctx, frame, resizing, [&] { features01::paintFeatures(ctx, dark); });
}
