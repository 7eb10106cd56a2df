#include "drawing/StatusIconKit.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::LineCap;
using platform::graphics::WindingRule;

// A skeletal formula: a hexagonal ring, a zig-zag chain off its upper right
// corner and one short upright bond. The running picture fills the ring.

namespace {

BezierPath moleculeRing() {
    BezierPath ring;
    ring.moveTo({6.77, 15});
    ring.lineTo({13.43, 11.25});
    ring.lineTo({13.43, 3.75});
    ring.lineTo({6.77, 0});
    ring.lineTo({0.11, 3.75});
    ring.lineTo({0.11, 11.25});
    ring.lineTo({6.77, 15});
    ring.close();
    ring.setWindingRule(WindingRule::EvenOdd);
    return ring;
}

// The ring's outline as a band inside the hexagon (the stroke is clipped to
// it), optionally with the hexagon filled.
void drawRing(StatusIconKit::Context& ctx, Color color, bool filled) {
    BezierPath ring = moleculeRing();
    ctx.saveGState();
    ctx.beginTransparencyLayer();
    ctx.clipToPath(ring);
    if (filled) {
        ctx.setFillColor(color);
        ctx.fillPath(ring);
    }
    ring.setLineWidth(3);
    ctx.setStrokeColor(color);
    ctx.strokePath(ring);
    ctx.endTransparencyLayer();
    ctx.restoreGState();
}

void drawChainAndBond(StatusIconKit::Context& ctx, Color color) {
    BezierPath chain;
    chain.moveTo({13.46, 10.8});
    chain.lineTo({18.9, 13.84});
    chain.lineTo({24.71, 10.6});
    chain.lineTo({30, 13.61});
    chain.setLineWidth(1.5);
    chain.setLineCap(LineCap::Square);
    ctx.setStrokeColor(color);
    ctx.strokePath(chain);

    // A narrow rectangle squeezed sideways; its stroke covers its inside too.
    ctx.saveGState();
    ctx.translate(24.5, 4.5);
    ctx.scale(0.6, 1);
    BezierPath bond = BezierPath::rect({0, 0, 1.04, 5.5});
    bond.setLineWidth(1.5);
    ctx.setStrokeColor(color);
    ctx.strokePath(bond);
    ctx.restoreGState();
}

void drawSkeletalFormula(StatusIconKit::Context& ctx, bool ringFilled) {
    const Color black = Color::black();
    drawRing(ctx, black, ringFilled);
    drawChainAndBond(ctx, black);
}

}  // namespace

void StatusIconKit::drawMoleculeOff_status(Context& ctx) { drawSkeletalFormula(ctx, false); }

void StatusIconKit::drawMoleculeOn_status(Context& ctx) { drawSkeletalFormula(ctx, true); }
