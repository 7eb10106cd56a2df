#pragma once

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"

// The rocker switch on a rounded tile that the General and Triggers icons
// both show, on their 246 x 246 canvas, each in colours of its own.
namespace drawing::prefs_icons {

struct RockerSwitchPalette {
    platform::graphics::Color tileEdge;
    platform::graphics::Color tileFace;
    platform::graphics::Color switchWell;
    platform::graphics::Color rockerRim;
    platform::graphics::Color rockerFace;
    platform::graphics::Color rockerShade;
};

enum class RockerFaceShadow { None, Cast };

// The soft shadow both icons use: to the lower right, blur 38, black at 0.53.
platform::graphics::Shadow rockerSwitchShadow();

// Paints, in this order: the tile edge, the tile face, the switch well with
// the shadow inside it, the rocker rim, the rocker face (casting the shadow
// when asked) and the shade over the rocker's upper half. The shadow's
// offset and blur are multiplied by `shadowScale`.
void paintRockerSwitch(platform::graphics::Context& ctx, const RockerSwitchPalette& palette, double shadowScale,
                       RockerFaceShadow faceShadow);

}  // namespace drawing::prefs_icons
