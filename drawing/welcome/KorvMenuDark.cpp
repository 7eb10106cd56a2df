#include "drawing/StatusIconKit.h"
#include "drawing/welcome/KorvMenuShapes.h"
#include "drawing/welcome/WelcomeFrame.h"

// The menu picture for the dark appearance: the menu bar with its icons is
// painted right after the camera, the screen and the open menu after it.

void StatusIconKit::drawKorvMenuDarkWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    using namespace drawing::welcome;
    drawFramed(ctx, frame, resizing, [&] {
        const Palette c{
            {0, 0, 0, 1},              // 1 orb outline
            {1, 1, 1, 1},              // 2 lettering, arrows and the white pictograms
            {0.114, 0.114, 0.114, 1},  // 3 menu bar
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
            {0.153, 0.153, 0.153, 1},  // 16 menu panel
            {0.294, 0.294, 0.294, 1},  // 17 separators
            {0.329, 0.333, 0.329, 1},  // 18 screen
            kFloorRuleDark,            // 19 floor rule
            {0.318, 0.188, 0.541, 1},  // 20 orb disc
        };
        fillShape(ctx, menu::lidShell(), c[4]);
        fillShape(ctx, menu::bezel(), c[5]);
        paintClipped(ctx, platform::graphics::BezierPath::oval(menu::kCameraLens), [&] { fillRect(ctx, menu::kCameraSquare, c[6]); });
        fillRect(ctx, menu::kMenuBar, c[3]);

        fillShape(ctx, menu::magnifier(), c[2]);
        fillShape(ctx, menu::historyClock(), c[2]);
        fillShape(ctx, menu::linkTag(), c[2]);
        fillShape(ctx, menu::wirelessFan(), c[2]);
        fillOval(ctx, menu::kOrbDisc, c[20]);
        const auto cells = menu::orbCells();
        const int cellColours[cells.size()] = {7, 8, 8, 8, 9, 10, 11, 12, 13, 14};
        for (size_t i = 0; i < cells.size(); ++i) fillShape(ctx, cells[i], c[cellColours[i]]);
        fillShape(ctx, menu::orbOutline(), c[1]);
        fillShape(ctx, menu::systemMark(), c[2]);
        fillShape(ctx, menu::notificationList(), c[2]);
        fillRect(ctx, menu::kHighlight, c[15]);
        fillShape(ctx, menu::pill(), c[2]);

        fillRect(ctx, menu::kScreen, c[18]);
        fillShape(ctx, menu::panel(0), c[16]);
        menu::paintMenuLettering(ctx, 0, c[2]);
        for (int i = 0; i < menu::kSeparatorCount; ++i) fillRect(ctx, menu::separator(i, 0), c[17]);
        paintFloorRule(ctx, c[19]);
    });
}
