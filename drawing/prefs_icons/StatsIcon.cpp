#include "drawing/StatusIconKit.h"
#include "drawing/prefs_icons/PaneIconFraming.h"
#include "platform/graphics/BezierPath.h"

// The Statistics pane's toolbar icon: three bars rising from left to right
// (blue, yellow, magenta) on a light tile inside a dark grey rounded border.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Rect;
using platform::graphics::WindingRule;

namespace {

// The tile sits a little off centre in the border, with tighter corners.
BezierPath tile() {
    BezierPath path;
    path.moveTo({952.77, 862.4});
    path.curveTo({847.71, 967.46}, {952.77, 920.39}, {905.7, 967.46});
    path.lineTo({172.15, 967.46});
    path.curveTo({67.08, 862.4}, {114.16, 967.46}, {67.08, 920.39});
    path.lineTo({67.08, 169.51});
    path.curveTo({172.15, 64.45}, {67.08, 111.53}, {114.16, 64.45});
    path.lineTo({847.71, 64.45});
    path.curveTo({952.77, 169.51}, {905.7, 64.45}, {952.77, 111.53});
    path.lineTo({952.77, 862.4});
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

void paintStatsIcon(Context& ctx) {
    const Color leftBar{0.106, 0.612, 0.965, 1};
    const Color border{0.443, 0.443, 0.443, 1};
    const Color tileColor{0.957, 0.957, 0.957, 1};
    const Color rightBar{0.8, 0.28, 0.72, 1};
    const Color middleBar{1, 0.76, 0, 1};

    ctx.setFillColor(border);
    ctx.fillPath(BezierPath::roundedRect({49.47, 43.59, 922.65, 940.7}, 120.6, 120.6));

    ctx.setFillColor(tileColor);
    ctx.fillPath(tile());

    // The bars share the baseline y 176 and the width 206.
    ctx.setFillColor(leftBar);
    ctx.fillPath(BezierPath::rect({134, 176, 206, 419}));
    ctx.setFillColor(middleBar);
    ctx.fillPath(BezierPath::rect({407.75, 176, 206, 503}));
    ctx.setFillColor(rightBar);
    ctx.fillPath(BezierPath::rect({682, 176, 206, 676}));
}

}  // namespace

void StatusIconKit::drawStatsIconWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::prefs_icons::paintPaneIcon(ctx, drawing::prefs_icons::kLargePaneIconCanvas, frame, resizing,
                                        [&](double) { paintStatsIcon(ctx); });
}
