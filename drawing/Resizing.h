#pragma once

#include <cstdint>
#include <functional>

#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"

// How a resizable drawing fits its design canvas into a target frame. Any
// value other than the four named ones behaves as IconResizingStretch.
enum IconResizing : intptr_t {
    IconResizingFit = 0,      // the smaller of the two ratios on both axes
    IconResizingFill = 1,     // the larger of the two ratios on both axes
    IconResizingStretch = 2,  // each axis by its own ratio
    IconResizingCenter = 3,   // design size
};

// Where the design canvas goes inside the target: scaled by the behaviour
// and centred in the target. A target equal to the design, or the zero
// rectangle, answers the design unchanged. Nothing is rounded.
platform::graphics::Rect fitRectForResizing(IconResizing behaviour, platform::graphics::Rect design,
                                            platform::graphics::Rect target);

namespace drawing {

// The scales a resizable drawing draws with inside a frame.
struct ResizedFrame {
    platform::graphics::Rect target;  // fitRectForResizing(resizing, canvas, frame)
    double scaleX = 1.0;              // target.width / design width
    double scaleY = 1.0;              // target.height / design height
    // The smaller of the two scales: shadow offsets and blur radii are multiplied by it.
    double shadowScale = 1.0;

    static ResizedFrame fit(platform::graphics::Size design, platform::graphics::Rect frame, IconResizing resizing);
};

// The frame of every resizable drawing: saves the state, translates to the
// fitted rectangle's origin and scales the design canvas onto it, runs
// `paint` with the shadow scale, and restores the state. Sets no clip.
void withResizedCanvas(platform::graphics::Context& ctx, platform::graphics::Size design,
                       platform::graphics::Rect frame, IconResizing resizing,
                       const std::function<void(double shadowScale)>& paint);

}  // namespace drawing
