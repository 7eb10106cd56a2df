#include "drawing/StatusIconKit.h"
#include "drawing/welcome/KorvFeatures01Shapes.h"
#include "drawing/welcome/WelcomeFrame.h"

// The features illustration in the light appearance: the dark picture's
// outlines with white window sheets and light screens, a black underlay
// under the drive's face, and the floor rule across the whole width.

void StatusIconKit::drawKorvFeatures01LightWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    using namespace drawing::welcome;
    const features01::Appearance light{
        .screens = {0.925, 0.925, 0.925, 1},
        .windowBodies = {1, 1, 1, 1},
        .contentTiles = {0.89, 0.894, 0.898, 1},
        .titleBars = {0.839, 0.839, 0.839, 1},
        .faceUnderlay = true,
        .floorRule = kFloorRuleLight,
        .floorRuleRect = kFloorRule,
    };
    drawFramed(ctx, frame, resizing, [&] { features01::paintFeatures(ctx, light); });
}
