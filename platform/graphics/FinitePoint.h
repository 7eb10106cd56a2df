#pragma once

#include <cmath>

#include "platform/graphics/Geometry.h"

namespace platform::graphics {

// Whether both coordinates are numbers a drawing can use.
inline bool isFinite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace platform::graphics
