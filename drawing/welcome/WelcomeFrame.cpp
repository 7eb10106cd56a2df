/*
 * Shared painting helpers for the illustrations. drawFramed fits the fixed canvas into a caller's
 * frame through withResizedCanvas, and Palette maps numbers from 1 to colours. The fill helpers
 * all funnel into fillShape, which sets the fill colour and then fills. fillTurnedOval and
 * paintClipped bracket their work in a saved graphics state so that the rotation or the clip stays
 * inside.
 */
#include "drawing/welcome/WelcomeFrame.h"

#include <utility>

#include "drawing/PathShapes.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Point;
using platform::graphics::Rect;

namespace drawing::welcome {

void drawFramed(Context& ctx, Rect frame, IconResizing resizing, const std::function<void()>& paint) {
    // The scale that withResizedCanvas passes to its callback is ignored here.
    withResizedCanvas(ctx, kCanvasSize, frame, resizing, [&](double) { paint(); });
}

Color Palette::operator[](int number) const {
    // In a palette of three, 0 and 4 answer clear and 1 reads index 0.
    if (number < 1 || number > size()) return Color::clear();
    return colours_[static_cast<size_t>(number - 1)];
}

void fillShape(Context& ctx, const BezierPath& path, Color colour) {
    ctx.setFillColor(colour);
    ctx.fillPath(path);
}

void fillEvenOdd(Context& ctx, BezierPath path, Color colour) { fillShape(ctx, evenOdd(std::move(path)), colour); }

void fillRect(Context& ctx, Rect rect, Color colour) { fillShape(ctx, BezierPath::rect(rect), colour); }

void fillOval(Context& ctx, Rect rect, Color colour) { fillShape(ctx, BezierPath::oval(rect), colour); }

void fillTurnedOval(Context& ctx, Point pivot, double radians, Rect around, Color colour) {
    ctx.saveGState();
    // Translating before rotating turns the oval about pivot rather than the canvas origin.
    ctx.translate(pivot.x, pivot.y);
    ctx.rotate(radians);
    fillOval(ctx, around, colour);
    ctx.restoreGState();
}

void paintClipped(Context& ctx, const BezierPath& clip, const std::function<void()>& paint) {
    ctx.saveGState();
    // The layer opens inside the saved state and closes before the restore, so the two stay
    // nested.
    ctx.beginTransparencyLayer();
    ctx.clipToPath(clip);
    paint();
    ctx.endTransparencyLayer();
    ctx.restoreGState();
}

void paintFloorRule(Context& ctx, Color colour, Rect rule) { fillRect(ctx, rule, colour); }

}  // namespace drawing::welcome
