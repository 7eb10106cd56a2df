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
    drawFramed(ctx, frame, resizing, [&] {
        const Palette c{
            {0, 0, 0, 1},              // 1 menu bar edge, orb outline
            {0.902, 0.902, 0.902, 1},  // 2 menu bar
            {1, 1, 1, 1},              // 3 pill
            {0.278, 0.275, 0.275, 1},  // 4 lid shell
            {0.09, 0.09, 0.09, 1},     // 5 bezel
            {0.067, 0.275, 0.514, 1},  // 6 camera
            {0.961, 0, 0.561, 1},      // 7..14 orb cells
            {0.965, 0.925, 1, 1},
            {0.647, 0.996, 0.976, 1},
            {0.506, 0.349, 0.988, 1},
            {0.804, 0.525, 1, 1},
            {0.576, 0.965, 0.984, 1},
            {0, 0.494, 0.945, 1},
            {0, 0.518, 0.945, 1},
            {0.078, 0.376, 0.808, 1},  // 15 status item highlight
            {0.416, 0.416, 0.416, 1},  // 16 menu panel rim
            {0.867, 0.867, 0.867, 1},  // 17 menu panel
            {0.165, 0.165, 0.165, 1},  // 18 lettering, arrows and the dark pictograms
            {0.804, 0.804, 0.804, 1},  // 19 separators
            kFloorRuleLight,           // 20 floor rule
            {0.925, 0.925, 0.925, 1},  // 21 screen
            {0.318, 0.188, 0.541, 1},  // 22 orb disc
        };
        fillShape(ctx, menu::lidShell(), c[4]);
        fillShape(ctx, menu::bezel(), c[5]);
        paintClipped(ctx, platform::graphics::BezierPath::oval(menu::kCameraLens), [&] { fillRect(ctx, menu::kCameraSquare, c[6]); });
        fillRect(ctx, menu::kScreen, c[21]);

        fillShape(ctx, menu::panelEdge(), c[16]);
        fillShape(ctx, menu::panel(kMenuOffset), c[17]);
        menu::paintMenuLettering(ctx, kMenuOffset, c[18]);
        for (int i = 0; i < menu::kSeparatorCount; ++i) fillRect(ctx, menu::separator(i, kMenuOffset), c[19]);

        fillRect(ctx, menu::kMenuBarEdge, c[1]);
        fillRect(ctx, menu::kMenuBar, c[2]);
        fillShape(ctx, menu::magnifier(), c[18]);
        fillShape(ctx, menu::historyClock(), c[18]);
        fillShape(ctx, menu::linkTag(), c[18]);
        fillShape(ctx, menu::wirelessFan(), c[18]);
        fillOval(ctx, menu::kOrbDisc, c[22]);
        const auto cells = menu::orbCells();
        const int cellColours[cells.size()] = {7, 8, 8, 8, 9, 10, 11, 12, 13, 14};
        for (size_t i = 0; i < cells.size(); ++i) fillShape(ctx, cells[i], c[cellColours[i]]);
        fillShape(ctx, menu::orbOutline(), c[1]);
        fillShape(ctx, menu::systemMark(), c[18]);
        fillShape(ctx, menu::notificationList(), c[18]);
        fillRect(ctx, menu::kHighlight, c[15]);
        fillShape(ctx, menu::pill(), c[3]);
        paintFloorRule(ctx, c[20], kLightFloorRule);
    });
}
