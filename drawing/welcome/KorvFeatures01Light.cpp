#include "drawing/StatusIconKit.h"
#include "drawing/welcome/KorvFeatures01Shapes.h"
#include "drawing/welcome/WelcomeFrame.h"

// The features illustration in the light appearance: the dark picture's
// outlines with white window sheets and light screens, a black underlay
// under the drive's face, and the floor rule across the whole width.

using platform::graphics::Context;
using platform::graphics::Rect;

namespace {

using namespace drawing::welcome;
using namespace drawing::welcome::features01;

void paintWindow(Context& ctx, const DeviceWindow& window, const Palette& colour) {
    fillShape(ctx, window.body, colour[2]);
    for (const auto& tile : window.tiles) fillShape(ctx, tile, colour[14]);
    fillShape(ctx, window.titleBar, colour[15]);
    fillShape(ctx, window.buttons[0], colour[7]);
    fillShape(ctx, window.buttons[1], colour[8]);
    fillShape(ctx, window.buttons[2], colour[9]);
}

void paintFeatures01Light(Context& ctx) {
    const Palette colour{
        {0, 0, 0, 1},                  // 1 laptop bezel
        {1, 1, 1, 1},                  // 2 window sheets
        {0.216, 0.216, 0.216, 1},      // 3 drive face
        {0.835, 0.835, 0.835, 1},      // 4 floor rule
        {0.925, 0.925, 0.925, 1},      // 5 screens
        {0.031, 0, 0, 1},              // 6 cables
        {1, 0.384, 0.357, 1},          // 7 close buttons
        {0.996, 0.741, 0.188, 1},      // 8 minimise buttons
        {0.145, 0.788, 0.255, 1},      // 9 zoom buttons
        {0.075, 0.078, 0.082, 1},      // 10 drive case, display body
        {0, 0.012, 0.024, 1},          // 11 face underlay, display stand
        {0.62, 0.847, 0.02, 1},        // 12 activity lights
        {0.31, 0.314, 0.329, 1},       // 13 laptop lid rim
        {0.89, 0.894, 0.898, 1},       // 14 content tiles
        {0.839, 0.839, 0.839, 1},      // 15 title bars
        {0.549, 0.549, 0.549, 1},      // 16 strip on top of the drive's face
    };

    fillShape(ctx, rightCable(), colour[6]);

    fillShape(ctx, laptopLidRim(), colour[13]);
    fillShape(ctx, laptopBezelUpper(), colour[1]);
    fillShape(ctx, laptopBezelLower(), colour[1]);
    fillShape(ctx, laptopScreen(), colour[5]);
    paintWindow(ctx, laptopWindow(), colour);

    fillShape(ctx, leftCable(), colour[6]);

    fillShape(ctx, driveCase(), colour[10]);
    fillShape(ctx, driveFrontPanel(), colour[11]);
    fillShape(ctx, driveFrontPanel(), colour[3]);
    fillShape(ctx, driveTopStrip(), colour[16]);
    for (const auto& light : driveLights()) fillShape(ctx, light, colour[12]);

    fillShape(ctx, displayStand(), colour[11]);
    fillShape(ctx, displayBody(), colour[10]);
    fillShape(ctx, displayScreen(), colour[5]);
    paintWindow(ctx, displayBackWindow(), colour);
    paintWindow(ctx, displayFrontWindow(), colour);

    paintFloorRule(ctx, colour[4]);
}

}  // namespace

void StatusIconKit::drawKorvFeatures01LightWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawFramed(ctx, frame, resizing, [&] { paintFeatures01Light(ctx); });
}
