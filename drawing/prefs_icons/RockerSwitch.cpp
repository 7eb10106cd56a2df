/*
 * Draws the shared rocker-switch tile back to front from fixed coordinates on the 246 canvas. The
 * caller supplies only the colours, the shadow scale and whether the rocker face casts a shadow.
 * Fills go through drawing::fill. The well's inner shadow and the face's outer shadow both use
 * rockerSwitchShadow through the Recipes helpers.
 */
#include "drawing/prefs_icons/RockerSwitch.h"

#include "drawing/FillPath.h"
#include "drawing/Recipes.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Rect;
using platform::graphics::Shadow;
using platform::graphics::WindingRule;

namespace drawing::prefs_icons {

namespace {

BezierPath rounded(Rect r, double radius) { return BezierPath::roundedRect(r, radius, radius); }

// A rectangle with tight rounded corners over the upper half of the rocker
// face; its handles are 1.5 long except the two along the top and bottom
// edges at the right-hand corners (1.49).
BezierPath rockerShade() {
    BezierPath path;
    path.moveTo({157.23, 177.69});
    path.curveTo({154.52, 180.4}, {157.23, 179.19}, {156.01, 180.4});
    path.lineTo({94.84, 180.4});
    path.curveTo({92.13, 177.69}, {93.34, 180.4}, {92.13, 179.19});
    path.lineTo({92.13, 128.1});
    path.curveTo({94.84, 125.39}, {92.13, 126.6}, {93.34, 125.39});
    path.lineTo({154.52, 125.39});
    path.curveTo({157.23, 128.1}, {156.01, 125.39}, {157.23, 126.6});
    path.lineTo({157.23, 177.69});
    path.close();
    path.setWindingRule(WindingRule::EvenOdd);
    return path;
}

using drawing::fill;

}  // namespace

Shadow rockerSwitchShadow() { return Shadow{{8, -8}, 38, Color::black().withAlpha(0.53)}; }

void paintRockerSwitch(Context& ctx, const RockerSwitchPalette& palette, double shadowScale,
                       RockerFaceShadow faceShadow) {
    const Shadow shadow = rockerSwitchShadow();

    fill(ctx, rounded({12.12, 9.98, 221.45, 225.75}, 29), palette.tileEdge);
    fill(ctx, rounded({16.33, 15, 212.55, 216.7}, 25.2), palette.tileFace);

    // The well path is kept so the same outline gets both the fill and the inner shadow.
    const BezierPath well = rounded({82.92, 52.18, 83.65, 146.25}, 16.6);
    fill(ctx, well, palette.switchWell);
    drawInnerShadow(ctx, well, shadow, shadowScale);

    fill(ctx, rounded({89.32, 58.9, 70.85, 132.7}, 14), palette.rockerRim);

    const BezierPath face = rounded({92.1, 61.88, 65.2, 127.05}, 12.8);
    // Only Cast routes the face through drawOuterShadow, which is given the face colour to fill.
    // None fills it plainly, with no shadow.
    if (faceShadow == RockerFaceShadow::Cast) {
        drawOuterShadow(ctx, face, palette.rockerFace, shadow, shadowScale);
    } else {
        fill(ctx, face, palette.rockerFace);
    }

    // Painted last so the shade lies over the rocker face.
    fill(ctx, rockerShade(), palette.rockerShade);
}

}  // namespace drawing::prefs_icons
