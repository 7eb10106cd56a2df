/*
 * Paints the close button on a 456-unit square design canvas that withResizedCanvas fits to the
 * caller's frame. The disc is filled first and the cross after it, so the cross shows on top. The
 * cross is centred on (227.56, 227.55), the disc's centre of 455.11 / 2.
 */
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"

// The popovers' close button: a coral disc with a dark-red diagonal cross
// whose arms end in rounded square ends.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Rect;

namespace {

constexpr Color kCoral{1, 0.349, 0.325, 1};
constexpr Color kDarkRed{0.6, 0, 0, 1};

// One closed contour of eight lines and eight curves. Each arm's far end has two curves that round
// its corners, and the lines meet at the four inner corners around the centre.
BezierPath cross() {
    BezierPath path;
    path.moveTo({331.38, 123.73});
    path.curveTo({300.09, 123.73}, {322.84, 115.2}, {308.62, 115.2});
    path.lineTo({227.56, 196.27});
    path.lineTo({155.02, 123.73});
    path.curveTo({123.73, 123.73}, {146.49, 115.2}, {132.27, 115.2});
    path.curveTo({123.73, 155.02}, {115.2, 132.27}, {115.2, 146.49});
    path.lineTo({196.27, 227.55});
    path.lineTo({123.73, 300.09});
    path.curveTo({123.73, 331.38}, {115.2, 308.62}, {115.2, 322.84});
    path.curveTo({155.02, 331.38}, {132.27, 339.91}, {146.49, 339.91});
    path.lineTo({227.56, 258.84});
    path.lineTo({300.09, 331.38});
    path.curveTo({331.38, 331.38}, {308.62, 339.91}, {322.85, 339.91});
    path.curveTo({331.38, 300.09}, {339.91, 322.84}, {339.91, 308.62});
    path.lineTo({258.84, 227.55});
    path.lineTo({331.38, 155.02});
    path.curveTo({331.38, 123.73}, {339.91, 146.49}, {339.91, 132.27});
    path.close();
    return path;
}

}  // namespace

void StatusIconKit::drawCloseButtonWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    // The scale argument is not needed, since nothing here depends on size.
    drawing::withResizedCanvas(ctx, {456, 456}, frame, resizing, [&](double) {
        ctx.setFillColor(kCoral);
        // Slightly under the 456 canvas, so the disc stays inside it.
        ctx.fillPath(BezierPath::oval({0, 0, 455.11, 455.11}));
        ctx.setFillColor(kDarkRed);
        ctx.fillPath(cross());
    });
}
