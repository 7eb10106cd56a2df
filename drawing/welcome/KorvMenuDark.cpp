#include "drawing/StatusIconKit.h"
#include "drawing/welcome/KorvMenuShapes.h"
#include "drawing/welcome/WelcomeFrame.h"

// The menu picture for the dark appearance: the menu bar with its icons is
// painted right after the camera, the screen and the open menu after it.

void StatusIconKit::drawKorvMenuDarkWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    using namespace drawing::welcome;
    const menu::Appearance dark{
        .menuBar = {0.114, 0.114, 0.114, 1},
        .ink = {1, 1, 1, 1},
        .panel = {0.153, 0.153, 0.153, 1},
        .separators = {0.294, 0.294, 0.294, 1},
    };
    drawFramed(ctx, frame, resizing, [&] {
        menu::paintLaptop(ctx);
        menu::paintMenuBar(ctx, dark);
        fillRect(ctx, menu::kScreen, {0.329, 0.333, 0.329, 1});
        menu::paintOpenMenu(ctx, 0, dark);
        paintFloorRule(ctx, kFloorRuleDark);
    });
}
