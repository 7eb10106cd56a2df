#include "drawing/StatusIconKit.h"
#include "drawing/prefs_icons/PaneIconFraming.h"
#include "drawing/prefs_icons/RockerSwitch.h"

// The General pane's icon: a light rocker switch on a white tile, its face
// casting a soft shadow to the lower right, the well shaded inside.

using platform::graphics::Color;
using namespace drawing::prefs_icons;

void StatusIconKit::drawGeneralIconWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    paintPaneIcon(ctx, kPaneIconCanvas, frame, resizing, [&ctx](double shadowScale) {
        const Color darkGrey{0.442, 0.442, 0.442, 1};
        const RockerSwitchPalette palette{
            .tileEdge = darkGrey,
            .tileFace = {1, 1, 1, 1},
            .switchWell = {0.943, 0.943, 0.943, 1},
            .rockerRim = darkGrey,
            .rockerFace = {0.994, 0.994, 0.994, 1},
            .rockerShade = {0.838, 0.83, 0.83, 1},
        };
        paintRockerSwitch(ctx, palette, shadowScale, RockerFaceShadow::Cast);
    });
}
