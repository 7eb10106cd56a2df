#include "drawing/StatusIconKit.h"
#include "drawing/welcome/KorvFeatures01Shapes.h"
#include "drawing/welcome/WelcomeFrame.h"

// The features illustration in the dark appearance: a drive, a display with
// two windows and a laptop with one, on a floor rule that starts 33 units in
// from the left edge.

using platform::graphics::Context;
using platform::graphics::Rect;

namespace {

using namespace drawing::welcome;
using namespace drawing::welcome::features01;

void paintWindow(Context& ctx, const DeviceWindow& window, const Palette& colour) {
    fillShape(ctx, window.body, colour[3]);
    for (const auto& tile : window.tiles) fillShape(ctx, tile, colour[14]);
    fillShape(ctx, window.titleBar, colour[12]);
    fillShape(ctx, window.buttons[0], colour[5]);
    fillShape(ctx, window.buttons[1], colour[6]);
    fillShape(ctx, window.buttons[2], colour[7]);
}

void paintFeatures01Dark(Context& ctx) {
    const Palette colour{
        {0, 0, 0, 1},                  // 1 laptop bezel
        {0.216, 0.216, 0.216, 1},      // 2 drive front panel
        {0.118, 0.118, 0.118, 1},      // 3 window bodies
        {0.031, 0, 0, 1},              // 4 cables
        {1, 0.384, 0.357, 1},          // 5 close buttons
        {0.996, 0.741, 0.188, 1},      // 6 minimise buttons
        {0.145, 0.788, 0.255, 1},      // 7 zoom buttons
        {0.075, 0.078, 0.082, 1},      // 8 drive case, display body
        {0, 0.012, 0.024, 1},          // 9 display stand
        {0.62, 0.847, 0.02, 1},        // 10 activity lights
        {0.31, 0.314, 0.329, 1},       // 11 laptop lid rim
        {0.231, 0.231, 0.231, 1},      // 12 title bars
        {0.329, 0.333, 0.329, 1},      // 13 screens
        {0.478, 0.482, 0.506, 1},      // 14 content tiles
        {0.259, 0.259, 0.259, 1},      // 15 floor rule
        {0.549, 0.549, 0.549, 1},      // 16 strip on top of the drive's panel
    };

    fillShape(ctx, rightCable(), colour[4]);

    fillShape(ctx, laptopLidRim(), colour[11]);
    fillShape(ctx, laptopBezelUpper(), colour[1]);
    fillShape(ctx, laptopBezelLower(), colour[1]);
    fillShape(ctx, laptopScreen(), colour[13]);
    paintWindow(ctx, laptopWindow(), colour);

    fillShape(ctx, leftCable(), colour[4]);

    fillShape(ctx, driveCase(), colour[8]);
    fillShape(ctx, driveFrontPanel(), colour[2]);
    fillShape(ctx, driveTopStrip(), colour[16]);
    for (const auto& light : driveLights()) fillShape(ctx, light, colour[10]);

    fillShape(ctx, displayStand(), colour[9]);
    fillShape(ctx, displayBody(), colour[8]);
    fillShape(ctx, displayScreen(), colour[13]);
    paintWindow(ctx, displayBackWindow(), colour);
    paintWindow(ctx, displayFrontWindow(), colour);

    paintFloorRule(ctx, colour[15], Rect{33.18, 20.46, 2691.65, 4.17});
}

}  // namespace

void StatusIconKit::drawKorvFeatures01DarkWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawFramed(ctx, frame, resizing, [&] { paintFeatures01Dark(ctx); });
}
