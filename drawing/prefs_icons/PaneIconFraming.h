#pragma once

#include <functional>

#include "drawing/Resizing.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"

// What every preferences toolbar icon shares: the framing that fits its
// design canvas into a frame, and the rotated group some of them draw in.
// The shadow recipes they use are drawing::drawOuterShadow and
// drawing::drawInnerShadow (drawing/Recipes.h), given the shadow scale that
// paintPaneIcon hands to its painter.
namespace drawing::prefs_icons {

inline constexpr platform::graphics::Size kPaneIconCanvas{246, 246};
inline constexpr platform::graphics::Size kLargePaneIconCanvas{1024, 1024};

// Saves the state, translates to the origin of the canvas fitted into
// `frame` by `resizing`, scales the canvas onto it, runs `paint` with the
// shadow scale (the smaller of the two scale factors; 1 at design size) and
// restores the state. Sets no clip: under Fill or Center the picture may
// reach beyond the frame.
//
// A fit that gives a zero or non-finite scale or origin (a frame of zero
// width or height, or non-finite values) paints nothing and leaves the
// context untouched, so it stays usable for whatever is drawn next.
void paintPaneIcon(platform::graphics::Context& ctx, platform::graphics::Size canvas,
                   platform::graphics::Rect frame, IconResizing resizing,
                   const std::function<void(double shadowScale)>& paint);

// Draws `shapes` in a local frame whose origin is `pivot`, turned by
// `radians` (positive: counter-clockwise), and restores the state after.
void paintRotatedGroup(platform::graphics::Context& ctx, platform::graphics::Point pivot, double radians,
                       const std::function<void()>& shapes);

}  // namespace drawing::prefs_icons
