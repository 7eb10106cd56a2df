#pragma once

#include <vector>

#include "platform/graphics/BezierPath.h"

namespace drawing {

// The badge's handwritten words as five filled outlines, in painting order:
// "B", "uy", "me", "a", "coffee". Each is non-zero filled; the loops of the
// letters are left empty.
std::vector<platform::graphics::BezierPath> buyMeCoffeeLettering();

}  // namespace drawing
