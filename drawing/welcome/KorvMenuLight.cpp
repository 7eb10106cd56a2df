#include "drawing/StatusIconKit.h"
#include "drawing/welcome/KorvMenuShapes.h"
#include "drawing/welcome/WelcomeFrame.h"

// The menu picture for the light appearance: the screen and the open menu
// (2 units further right than in the dark picture, on a darker rim) come
// first, then the menu bar with a black line along its lower edge covers the
// menu's top; the floor rule lies half a unit lower.

namespace {

constexpr double kMenuOffset = 2.0;
constexpr platform::graphics::Rect kLightFloorRule{0.18, 19.95, 2691.65, 4.17};

}  // namespace

void StatusIconKit::drawKorvMenuLightWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    using namespace drawing::welcome;
    const menu::Appearance light{
        .menuBar = {0.902, 0.902, 0.902, 1},
        .ink = {0.165, 0.165, 0.165, 1},
        .panel = {0.867, 0.867, 0.867, 1},
        .separators = {0.804, 0.804, 0.804, 1},
    };
    drawFramed(ctx, frame, resizing, [&] {
        menu::paintLaptop(ctx);
        fillRect(ctx, menu::kScreen, {0.925, 0.925, 0.925, 1});
        fillShape(ctx, menu::panelEdge(), {0.416, 0.416, 0.416, 1});
        menu::paintOpenMenu(ctx, kMenuOffset, light);
        fillRect(ctx, menu::kMenuBarEdge, {0, 0, 0, 1});
        menu::paintMenuBar(ctx, light);
        paintFloorRule(ctx, kFloorRuleLight, kLightFloorRule);
    });
}
