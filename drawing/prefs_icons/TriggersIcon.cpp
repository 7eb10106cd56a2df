#include "drawing/StatusIconKit.h"
#include "drawing/prefs_icons/PaneIconFraming.h"
#include "drawing/prefs_icons/RockerSwitch.h"

// The Triggers pane's icon: a red power rocker on the General icon's tile,
// the off mark (a ring) on its shaded upper half and the on mark (a bar) on
// its lower half. Only the well carries a shadow.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using namespace drawing::prefs_icons;

namespace {

// Two contours of curves, the inner one wound against the outer, so the
// non-zero rule leaves the middle open. Neither is an exact circle.
BezierPath offMark() {
    BezierPath path;
    path.moveTo({124.79, 173.66});
    path.curveTo({139.84, 164.13}, {131.08, 173.6}, {137.12, 169.77});
    path.curveTo({139.84, 149.54}, {142.02, 159.6}, {142.03, 154.08});
    path.curveTo({121.41, 140.34}, {136.65, 142.93}, {128.85, 138.86});
    path.curveTo({109.53, 149.54}, {116.31, 141.35}, {111.78, 144.86});
    path.curveTo({109.66, 164.41}, {107.3, 154.16}, {107.35, 159.82});
    path.curveTo({124.58, 173.66}, {112.43, 169.89}, {118.31, 173.6});
    path.curveTo({124.79, 173.66}, {124.65, 173.66}, {124.72, 173.66});
    path.close();
    path.moveTo({124.63, 165.66});
    path.curveTo({116.03, 158.56}, {120.6, 165.62}, {116.82, 162.53});
    path.curveTo({124.63, 148.02}, {115.04, 153.55}, {119.09, 148.05});
    path.curveTo({133.15, 154.39}, {128.42, 147.99}, {132.04, 150.74});
    path.curveTo({133.41, 155.55}, {133.27, 154.76}, {133.35, 155.15});
    path.curveTo({125.31, 165.63}, {134.11, 160.31}, {130.36, 165.28});
    path.curveTo({124.63, 165.66}, {125.08, 165.65}, {124.85, 165.66});
    path.close();
    return path;
}

}  // namespace

void StatusIconKit::drawTriggersIconWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    paintPaneIcon(ctx, kPaneIconCanvas, frame, resizing, [&ctx](double shadowScale) {
        const RockerSwitchPalette palette{
            .tileEdge = {0.442, 0.442, 0.442, 1},
            .tileFace = {1, 1, 1, 1},
            .switchWell = {0.871, 0.871, 0.871, 1},
            .rockerRim = {0.653, 0.061, 0.061, 1},
            .rockerFace = {0.843, 0.317, 0.317, 1},
            .rockerShade = {0.738, 0.105, 0.105, 1},
        };
        paintRockerSwitch(ctx, palette, shadowScale, RockerFaceShadow::None);

        ctx.setFillColor({1, 0.957, 0.957, 1});
        ctx.fillPath(BezierPath::roundedRect({120.48, 77.28, 8.65, 33.25}, 2.2, 2.2));
        ctx.setFillColor({1, 0.909, 0.909, 1});
        ctx.fillPath(offMark());
    });
}
