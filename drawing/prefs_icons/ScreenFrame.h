#pragma once

#include <functional>

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"

// The surround of a device screen that two 246 x 246 pictures share: a dark
// bezel inside a mid-grey outline, a thin outline round the screen opening
// and two glare bands across the bezel. It leaves two slots to the picture
// that uses it: the screen fill (painted after the bezel outline, before the
// screen outline) and the top content (painted last).
namespace drawing::prefs_icons {

// The screen opening: the area of the screen fill. The frame never paints
// it itself; the bezel colour shows there until a fill covers it.
inline constexpr platform::graphics::Rect kScreenRect{30, 29, 176, 176.98};
inline constexpr double kScreenCornerRadius = 8.2;
platform::graphics::BezierPath screenRectanglePath();

using FrameSlot = std::function<void(platform::graphics::Context&)>;

// Paints the frame's layers in design coordinates of the 246 x 246 canvas,
// calling the two slots in their places. Sets no state of its own besides
// the fill colour; casts and receives no shadow.
void paintScreenFrame(platform::graphics::Context& ctx, const FrameSlot& screenFill, const FrameSlot& topContent);

}  // namespace drawing::prefs_icons
