/*
 * Rejects fits that cannot be painted before handing the frame to withResizedCanvas, and gives
 * callers a save, rotate and restore wrapper for grouped shapes.
 */
#include "drawing/prefs_icons/PaneIconFraming.h"

#include <cmath>

using platform::graphics::Context;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::Size;

namespace drawing::prefs_icons {

namespace {

// Both scales must be finite and above zero. A NaN fails isfinite, and a zero scale fails the > 0
// test.
bool isPaintable(const ResizedFrame& fitted) {
    return std::isfinite(fitted.target.x) && std::isfinite(fitted.target.y) && std::isfinite(fitted.scaleX) &&
           std::isfinite(fitted.scaleY) && fitted.scaleX > 0 && fitted.scaleY > 0;
}

}  // namespace

void paintPaneIcon(Context& ctx, Size canvas, Rect frame, IconResizing resizing,
                   const std::function<void(double shadowScale)>& paint) {
    if (!isPaintable(ResizedFrame::fit(canvas, frame, resizing))) return;
    withResizedCanvas(ctx, canvas, frame, resizing, paint);
}

void paintRotatedGroup(Context& ctx, Point pivot, double radians, const std::function<void()>& shapes) {
    // Translating before rotating makes the turn happen about pivot; the restore undoes both.
    ctx.saveGState();
    ctx.translate(pivot.x, pivot.y);
    ctx.rotate(radians);
    shapes();
    ctx.restoreGState();
}

}  // namespace drawing::prefs_icons
