/*
 * Works out where a design canvas lands in a target frame, and applies that placement to a context
 * for resizable drawings. fitRectForResizing gives the placed rectangle. ResizedFrame::fit turns
 * it into axis scales and a shadow scale. withResizedCanvas applies those scales around the
 * caller's painting.
 */
#include "drawing/Resizing.h"

#include <algorithm>
#include <cmath>

using platform::graphics::Context;
using platform::graphics::Rect;
using platform::graphics::Size;

Rect fitRectForResizing(IconResizing behaviour, Rect design, Rect target) {
    // Both early returns hand back the design rectangle itself, so it is never standardised in
    // these cases.
    if (design == target) return design;
    if (target == Rect{}) return design;

    double sx = 1.0, sy = 1.0;
    if (behaviour != IconResizingCenter) {
        // Ratios are taken as magnitudes, so a flipped target or design still gives positive
        // scales. IconResizingCenter skips them and keeps 1.
        double rx = std::fabs(target.width / design.width);
        double ry = std::fabs(target.height / design.height);
        switch (behaviour) {
            case IconResizingFit:
                // Take a 23×15 design and a 46×20 target. The ratios are 2 and 1.333. Fit takes
                // 1.333, giving 30.67×20. Fill takes 2, giving 46×30, which spills past the
                // target. Stretch gives 46×20.
                sx = sy = rx < ry ? rx : ry;
                break;
            case IconResizingFill:
                sx = sy = ry > rx ? ry : rx;
                break;
            default:
                sx = rx;
                sy = ry;
                break;
        }
    }
    Rect r = design.standardized();
    r.width *= sx;
    r.height *= sy;
    // Centring the Fit case puts x at (46−30.67)/2 ≈ 7.67 and y at 0. In the Fill case y is −5,
    // and nothing clips the overflow.
    r.x = target.x + (target.width - r.width) * 0.5;
    r.y = target.y + (target.height - r.height) * 0.5;
    return r;
}

namespace drawing {

ResizedFrame ResizedFrame::fit(Size design, Rect frame, IconResizing resizing) {
    ResizedFrame out;
    out.target = fitRectForResizing(resizing, Rect{0, 0, design.width, design.height}, frame);
    out.scaleX = out.target.width / design.width;
    out.scaleY = out.target.height / design.height;
    // Stretching 23×15 onto 46×20 gives scaleX 2 and scaleY 1.333. Shadows use 1.333, so they
    // never grow faster than the shorter axis.
    out.shadowScale = std::min(out.scaleX, out.scaleY);
    return out;
}

void withResizedCanvas(Context& ctx, Size design, Rect frame, IconResizing resizing,
                       const std::function<void(double shadowScale)>& paint) {
    ResizedFrame fitted = ResizedFrame::fit(design, frame, resizing);
    ctx.saveGState();
    // The translation is applied before the scale, so the origin lands on the fitted rectangle in
    // frame units, and design units are then scaled from there.
    ctx.translate(fitted.target.x, fitted.target.y);
    ctx.scale(fitted.scaleX, fitted.scaleY);
    paint(fitted.shadowScale);
    ctx.restoreGState();
}

}  // namespace drawing
