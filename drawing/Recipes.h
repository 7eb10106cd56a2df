#pragma once

#include <functional>

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"

// Painting steps that several drawings of the kit share. Shadow values are
// given in design units; `shadowScale` (from withResizedCanvas, 1 at design
// size) multiplies the offset and the blur radius, never the colour.
namespace drawing {

// A stroke that stays inside the shape's outline: a band `insideWidth` wide
// along the inside of the outline (the shape is stroked at twice that width
// inside a transparency layer clipped to the shape by its winding rule).
// The path's cap, join and miter limit are used.
void drawInsideStroke(platform::graphics::Context& ctx, const platform::graphics::BezierPath& shape,
                      platform::graphics::Color color, double insideWidth);

// Fills the shape with `fill` casting the shadow; the shadow applies to this fill only.
void drawOuterShadow(platform::graphics::Context& ctx, const platform::graphics::BezierPath& shape,
                     platform::graphics::Color fill, const platform::graphics::Shadow& shadow, double shadowScale);

// Gives a shape that has just been filled an inner shadow: the shadow colour,
// at its own alpha, inside the shape along the edges facing away from the
// offset, fading inward over the blur; nothing is painted outside the
// shape's bounding rectangle.
void drawInnerShadow(platform::graphics::Context& ctx, const platform::graphics::BezierPath& shape,
                     const platform::graphics::Shadow& shadow, double shadowScale);

// The same recipe for a shape that is not a path (text, for one): clips to
// `clipBox` and calls `paintShape` where the recipe fills the shape; it must
// paint the shape in the opaque colour it is given.
void drawInnerShadow(platform::graphics::Context& ctx, platform::graphics::Rect clipBox,
                     const platform::graphics::Shadow& shadow, double shadowScale,
                     const std::function<void(platform::graphics::Context&, platform::graphics::Color opaque)>&
                         paintShape);

}  // namespace drawing
