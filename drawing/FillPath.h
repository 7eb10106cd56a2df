#pragma once

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"

namespace drawing {

// Fills a path in one colour, the step most pictures repeat.
inline void fill(platform::graphics::Context& ctx, const platform::graphics::BezierPath& path,
                 platform::graphics::Color color) {
    ctx.setFillColor(color);
    ctx.fillPath(path);
}

}  // namespace drawing
