#include <string_view>

#include "drawing/Recipes.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/BezierPath.h"
#include "platform/graphics/TextLayout.h"

// The picture of the scripting easter egg: a skeletal formula (a ring, a
// zigzag chain and a coiled spring) over the words "wow, molecule" with a red
// echo and an inner shadow. It has no resizable form, so its one shadow is
// always drawn at design size.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::LineCap;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::Shadow;
using platform::graphics::TextStyle;
using platform::graphics::WindingRule;

namespace {

constexpr Color kMoleculeInk{0, 0, 0, 1};
constexpr Color kTextPink{1, 0.252, 1, 1};
constexpr Color kShadowGrey{0.219, 0.214, 0.214, 1};
constexpr Color kNamedRed{1, 0, 0, 1};

constexpr std::string_view kWords = "wow, molecule";
// The wanted face is seldom installed here; the fallback keeps the size.
constexpr const char* kFace = "DejaVu Sans";
constexpr double kFaceSize = 58;
// Each visible pass is lifted this far above its vertically centred place.
constexpr double kTextLift = 8.5;

TextStyle wordsStyle(Color color) {
    TextStyle style;
    style.family = kFace;
    style.size = kFaceSize;
    style.color = color;
    style.alignment = platform::graphics::TextAlignment::Left;
    return style;
}

// The words' rectangle, centred vertically in the box by their measured height.
Rect textRect(Rect box) {
    double h = platform::graphics::measureText(kWords, box.width, wordsStyle(kMoleculeInk)).height;
    return {box.x, box.y + (box.height - h) / 2, box.width, h};
}

void drawRing(Context& ctx) {
    BezierPath hexagon;
    hexagon.moveTo({182.77, 298.72});
    hexagon.lineTo({286.43, 240.72});
    hexagon.lineTo({286.43, 124.72});
    hexagon.lineTo({182.77, 66.72});
    hexagon.lineTo({79.11, 124.72});
    hexagon.lineTo({79.11, 240.72});
    hexagon.close();
    hexagon.setWindingRule(WindingRule::EvenOdd);
    drawing::drawInsideStroke(ctx, hexagon, kMoleculeInk, 11);
}

void drawChain(Context& ctx) {
    BezierPath chain;
    chain.moveTo({282.17, 238.32});
    chain.lineTo({360.91, 281.64});
    chain.lineTo({445.08, 235.5});
    chain.lineTo({521.6, 278.35});
    chain.setLineWidth(11);
    chain.setLineCap(LineCap::Square);
    ctx.setStrokeColor(kMoleculeInk);
    ctx.strokePath(chain);
}

void drawSpring(Context& ctx) {
    BezierPath spring;
    spring.moveTo({446.39, 236.89});
    spring.lineTo({446.39, 219.22});
    spring.curveTo({473.45, 203.98}, {446.39, 204.6}, {473.45, 218.6});
    spring.curveTo({444.95, 189.36}, {473.45, 189.36}, {444.95, 203.98});
    spring.curveTo({473.45, 174.74}, {444.95, 174.74}, {473.45, 189.36});
    spring.curveTo({444.95, 160.12}, {473.45, 160.12}, {444.95, 174.74});
    spring.curveTo({473.45, 145.5}, {444.95, 145.5}, {473.45, 160.12});
    spring.curveTo({444.95, 130.87}, {473.45, 130.87}, {444.95, 145.5});
    spring.curveTo({473.45, 116.25}, {444.95, 116.25}, {473.45, 130.87});
    spring.setLineWidth(10);
    spring.setLineCap(LineCap::Square);
    ctx.setStrokeColor(kMoleculeInk);
    ctx.strokePath(spring);
}

void drawTextPass(Context& ctx, Rect box, Color color) {
    ctx.saveGState();
    ctx.clipToRect(box);
    ctx.drawText(kWords, textRect(box).offsetBy(0, kTextLift), wordsStyle(color));
    ctx.restoreGState();
}

}  // namespace

void StatusIconKit::drawMolecule(Context& ctx) {
    drawRing(ctx);
    drawChain(ctx);
    drawSpring(ctx);

    const Rect frontBox{157, 0, 443, 95};
    drawTextPass(ctx, {157, 15, 443, 60}, kNamedRed);
    drawTextPass(ctx, {157, 10, 443, 60}, kNamedRed);
    drawTextPass(ctx, frontBox, kTextPink);

    // The inner shadow follows the words where they sit before the lift.
    const Shadow shadow{{1, -1}, 1, kShadowGrey};
    drawing::drawInnerShadow(ctx, frontBox, shadow, 1.0, [&](Context& layer, Color opaque) {
        layer.drawText(kWords, textRect(frontBox), wordsStyle(opaque));
    });
}
