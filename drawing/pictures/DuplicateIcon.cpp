#include "drawing/PathShapes.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"

// The copy button: two overlapping document frames, the front one holding
// three text lines. Black only; the button shows it as a template.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Rect;

namespace {


// Both pages' outline counter-clockwise, the two insides clockwise: the
// non-zero rule leaves the insides empty.
BezierPath pageFrames() {
    BezierPath path;
    drawing::appendPolygon(path, {{75.53, 65.98},
                                  {75.53, 86.48},
                                  {4.56, 86.48},
                                  {4.56, 33.52},
                                  {24.06, 33.52},
                                  {24.06, 13.02},
                                  {95.03, 13.02},
                                  {95.03, 65.98}});
    drawing::appendPolygon(path, {{9.99, 38.65}, {9.99, 80.99}, {70.2, 80.99}, {70.2, 38.65}});
    drawing::appendPolygon(
        path, {{89.7, 60.49}, {89.7, 18.15}, {29.49, 18.15}, {29.49, 33.52}, {75.53, 33.52}, {75.53, 60.49}});
    return path;
}

}  // namespace

void StatusIconKit::drawDuplicateIconWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, {100, 100}, frame, resizing, [&](double) {
        ctx.setFillColor(Color::black());
        for (Rect line :
             {Rect{19.5, 47.85, 42.33, 3.79}, Rect{19.5, 70.35, 42.33, 3.79}, Rect{19.5, 59.1, 42.33, 3.79}}) {
            ctx.fillRect(line);
        }
        ctx.fillPath(pageFrames());
    });
}
