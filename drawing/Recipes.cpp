/*
 * Holds the painting steps several drawings share: a stroke kept inside an outline, an outer
 * shadow, and an inner shadow for paths or arbitrary shapes. Each step saves the graphics state
 * and restores it before returning, so the clip, shadow, alpha and blend mode it sets never reach
 * later drawing.
 */
#include "drawing/Recipes.h"

using platform::graphics::BezierPath;
using platform::graphics::BlendMode;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Rect;
using platform::graphics::Shadow;

namespace drawing {

void drawInsideStroke(Context& ctx, const BezierPath& shape, Color color, double insideWidth) {
    BezierPath stroke = shape;
    // Only the inner half of a stroke at twice the width survives the clip to the shape, which
    // leaves a band insideWidth wide.
    stroke.setLineWidth(insideWidth * 2);
    ctx.saveGState();
    ctx.beginTransparencyLayer();
    ctx.clipToPath(shape);
    ctx.setStrokeColor(color);
    ctx.strokePath(stroke);
    ctx.endTransparencyLayer();
    ctx.restoreGState();
}

void drawOuterShadow(Context& ctx, const BezierPath& shape, Color fill, const Shadow& shadow, double shadowScale) {
    ctx.saveGState();
    // The shadow's offset and blur are multiplied by shadowScale. Because the shadow is set inside
    // the saved state, it is cast by this fill alone.
    ctx.setShadow(shadow.scaled(shadowScale));
    ctx.setFillColor(fill);
    ctx.fillPath(shape);
    ctx.restoreGState();
}

void drawInnerShadow(Context& ctx, Rect clipBox, const Shadow& shadow, double shadowScale,
                     const std::function<void(Context&, Color opaque)>& paintShape) {
    Shadow opaque = shadow.scaled(shadowScale);
    // The shadow colour is forced opaque here, and its own alpha is applied once, through
    // setAlpha, to the whole outer layer.
    opaque.color = shadow.color.withAlpha(1);
    ctx.saveGState();
    ctx.clipToRect(clipBox);
    // The shadow is cleared before the outer layer opens, so compositing that layer casts no
    // shadow of its own.
    ctx.clearShadow();
    ctx.setAlpha(shadow.color.a);
    ctx.beginTransparencyLayer();
    ctx.setShadow(opaque);
    ctx.setBlendMode(BlendMode::SourceOut);
    ctx.beginTransparencyLayer();
    paintShape(ctx, opaque.color);
    ctx.endTransparencyLayer();
    ctx.endTransparencyLayer();
    ctx.restoreGState();
}

void drawInnerShadow(Context& ctx, const BezierPath& shape, const Shadow& shadow, double shadowScale) {
    // The lambda holds the shape by reference. This holds up because drawInnerShadow calls it
    // before returning.
    drawInnerShadow(ctx, shape.bounds(), shadow, shadowScale, [&shape](Context& c, Color opaque) {
        c.setFillColor(opaque);
        c.fillPath(shape);
    });
}

}  // namespace drawing
