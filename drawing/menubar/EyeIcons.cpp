/*
 * Draws two eye pictures straight into the context's current coordinates, which span about 0 to 20
 * across and 0 to 14.8 up, with no scaling of their own. Each method builds its shapes as separate
 * paths and paints them in order, so later shapes sit on top of earlier ones. Lids and iris go
 * through fillAndTrace, which leaves its fill and stroke colour set on the context. The open eye's
 * pupil is filled alone, so its edge and highlights are not thickened.
 */
#include "drawing/StatusIconKit.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;

// A closed eye with lashes while idle, an open eye with iris and pupil while
// a session runs. Lids and iris are filled and traced with a hairline so
// their thin tips keep some weight.

namespace {

// Fills the path, then strokes the same outline in the same colour at width 0.3, so the stroke
// thickens the edge and a crescent's pointed ends keep some width at small sizes.
void fillAndTrace(StatusIconKit::Context& ctx, BezierPath path, Color color) {
    ctx.setFillColor(color);
    ctx.fillPath(path);
    path.setLineWidth(0.3);
    // A miter limit of 4 caps how far pointed joins can reach, such as where a lash leaves the lid
    // at a sharp angle.
    path.setMiterLimit(4);
    ctx.setStrokeColor(color);
    ctx.strokePath(path);
}

}  // namespace

void StatusIconKit::drawEyeOff_status(Context& ctx) {
    const Color black = Color::black();

    BezierPath lashedLid;
    // Mirror-symmetric about x = 10, so each lash at x pairs with one at 20 - x, as 0.33 with
    // 19.67. The upper edge runs right to left through (10, 3.51). The lower edge returns left to
    // right, and each of the five lashes is a spike out and back, reaching y 0 at the middle and
    // about 2.2 at the ends.
    lashedLid.moveTo({19.26, 6.78});
    lashedLid.curveTo({10, 3.51}, {17.2, 5.29}, {13.92, 3.51});
    lashedLid.curveTo({0.74, 6.78}, {6.08, 3.51}, {2.8, 5.29});
    lashedLid.lineTo({0, 6.05});
    lashedLid.curveTo({2.03, 4.76}, {0.59, 5.63}, {1.27, 5.18});
    lashedLid.lineTo({0.33, 2.79});
    lashedLid.lineTo({1.25, 2.23});
    lashedLid.lineTo({3, 4.25});
    lashedLid.curveTo({5.57, 3.24}, {3.78, 3.87}, {4.64, 3.52});
    lashedLid.lineTo({4.62, 0.79});
    lashedLid.lineTo({5.7, 0.5});
    lashedLid.lineTo({6.65, 2.95});
    lashedLid.curveTo({9.43, 2.58}, {7.53, 2.75}, {8.46, 2.62});
    lashedLid.lineTo({9.43, 0});
    lashedLid.lineTo({10.57, 0});
    lashedLid.lineTo({10.57, 2.58});
    lashedLid.curveTo({13.35, 2.95}, {11.54, 2.62}, {12.47, 2.75});
    lashedLid.lineTo({14.3, 0.5});
    lashedLid.lineTo({15.38, 0.79});
    lashedLid.lineTo({14.43, 3.24});
    lashedLid.curveTo({17, 4.25}, {15.36, 3.52}, {16.22, 3.87});
    lashedLid.lineTo({18.75, 2.23});
    lashedLid.lineTo({19.67, 2.79});
    lashedLid.lineTo({17.97, 4.76});
    lashedLid.curveTo({20, 6.05}, {18.73, 5.18}, {19.41, 5.63});
    lashedLid.lineTo({19.26, 6.78});
    lashedLid.close();
    fillAndTrace(ctx, lashedLid, black);

    BezierPath upperLid;
    // A crescent 1 unit thick at the middle (y 13.33 to 14.33) that tapers to its points at (0,
    // 10.66) and (20, 10.66).
    upperLid.moveTo({10, 13.33});
    upperLid.curveTo({19.26, 9.9}, {13.92, 13.33}, {17.2, 11.46});
    upperLid.lineTo({20, 10.66});
    upperLid.curveTo({10, 14.33}, {17.79, 12.33}, {14.27, 14.33});
    upperLid.curveTo({0, 10.66}, {5.73, 14.33}, {2.21, 12.33});
    upperLid.lineTo({0.74, 9.9});
    upperLid.curveTo({10, 13.33}, {2.8, 11.46}, {6.08, 13.33});
    upperLid.close();
    fillAndTrace(ctx, upperLid, black);
}

void StatusIconKit::drawEyeOn_status(Context& ctx) {
    const Color black = Color::black();

    // The same crescent as the closed eye's upper lid, raised and thickened to 1.19 at the middle
    // (y 13.61 to 14.8).
    BezierPath upperLid;
    upperLid.moveTo({10, 13.61});
    upperLid.curveTo({19.26, 9.54}, {13.92, 13.61}, {17.2, 11.4});
    upperLid.lineTo({20, 10.44});
    upperLid.curveTo({10, 14.8}, {17.79, 12.43}, {14.27, 14.8});
    upperLid.curveTo({0, 10.44}, {5.73, 14.8}, {2.21, 12.43});
    upperLid.lineTo({0.74, 9.54});
    upperLid.curveTo({10, 13.61}, {2.8, 11.4}, {6.08, 13.61});
    upperLid.close();
    fillAndTrace(ctx, upperLid, black);

    BezierPath lowerLid;
    // The lashed lid's shape without lashes. Its lower edge keeps break points at the x values
    // where the closed lid's lashes left it (2.03, 3, 5.57, 6.65 and their mirrors), joins them
    // with short straight pieces and drops to y 0.08 at the middle.
    lowerLid.moveTo({19.26, 5.32});
    lowerLid.curveTo({10, 1.25}, {17.2, 3.47}, {13.92, 1.25});
    lowerLid.curveTo({0.74, 5.32}, {6.08, 1.25}, {2.8, 3.47});
    lowerLid.lineTo({0, 4.42});
    lowerLid.curveTo({2.03, 2.81}, {0.59, 3.89}, {1.27, 3.34});
    lowerLid.lineTo({3, 2.18});
    lowerLid.curveTo({5.57, 0.91}, {3.78, 1.7}, {4.64, 1.26});
    lowerLid.lineTo({6.65, 0.55});
    lowerLid.curveTo({9.43, 0.08}, {7.53, 0.3}, {8.46, 0.13});
    lowerLid.lineTo({10.57, 0.08});
    lowerLid.curveTo({13.35, 0.55}, {11.54, 0.13}, {12.47, 0.3});
    lowerLid.lineTo({14.43, 0.91});
    lowerLid.curveTo({17, 2.18}, {15.36, 1.26}, {16.22, 1.7});
    lowerLid.lineTo({17.97, 2.81});
    lowerLid.curveTo({20, 4.42}, {18.73, 3.34}, {19.41, 3.89});
    lowerLid.lineTo({19.26, 5.32});
    lowerLid.close();
    fillAndTrace(ctx, lowerLid, black);

    // Outer oval counter-clockwise, inner oval clockwise: a ring.
    BezierPath iris;
    // Both ovals are centred on (10, 7.15). The outer has half-widths of about 6.95 across and
    // 7.07 up, the inner 5.92 and 6.03, so the ring is about 1.04 thick.
    iris.moveTo({10, 14.23});
    iris.curveTo({3.06, 7.15}, {6.17, 14.23}, {3.06, 11.05});
    iris.curveTo({10, 0.09}, {3.06, 3.25}, {6.17, 0.09});
    iris.curveTo({16.95, 7.15}, {13.83, 0.09}, {16.95, 3.25});
    iris.curveTo({10, 14.23}, {16.95, 11.05}, {13.83, 14.23});
    iris.close();
    iris.moveTo({10, 13.19});
    iris.curveTo({15.92, 7.15}, {13.28, 13.19}, {15.92, 10.49});
    iris.curveTo({10, 1.13}, {15.92, 3.82}, {13.28, 1.13});
    iris.curveTo({4.08, 7.15}, {6.72, 1.13}, {4.08, 3.82});
    iris.curveTo({10, 13.19}, {4.08, 10.49}, {6.72, 13.19});
    iris.close();
    fillAndTrace(ctx, iris, black);

    // The pupil with two highlights wound against it, which stay open.
    BezierPath pupil;
    // Centred with the iris, with half-widths of 4.5 across and 4.58 up, it leaves a gap of about
    // 1.4 inside the ring. The larger highlight lies to the upper left near (8.4, 8.3), the
    // smaller to the lower right near (12.3, 4.5).
    pupil.moveTo({10, 11.73});
    pupil.curveTo({5.5, 7.15}, {7.52, 11.73}, {5.5, 9.68});
    pupil.curveTo({10, 2.57}, {5.5, 4.62}, {7.52, 2.57});
    pupil.curveTo({14.5, 7.15}, {12.48, 2.57}, {14.5, 4.62});
    pupil.curveTo({10, 11.73}, {14.5, 9.68}, {12.48, 11.73});
    pupil.close();
    pupil.moveTo({8.78, 10.2});
    pupil.curveTo({9.6, 9.88}, {9.09, 10.19}, {9.37, 10.09});
    pupil.curveTo({9.4, 7.43}, {10.19, 9.32}, {10.11, 8.22});
    pupil.curveTo({7.05, 7}, {8.7, 6.63}, {7.65, 6.44});
    pupil.curveTo({7.25, 9.45}, {6.46, 7.55}, {6.54, 8.65});
    pupil.curveTo({8.78, 10.2}, {7.69, 9.94}, {8.26, 10.21});
    pupil.close();
    pupil.moveTo({12.49, 5.2});
    pupil.curveTo({12.79, 5.08}, {12.6, 5.2}, {12.71, 5.16});
    pupil.curveTo({12.72, 4.18}, {13.01, 4.88}, {12.98, 4.47});
    pupil.curveTo({11.86, 4.03}, {12.46, 3.89}, {12.07, 3.82});
    pupil.curveTo({11.93, 4.93}, {11.64, 4.23}, {11.67, 4.63});
    pupil.curveTo({12.49, 5.2}, {12.09, 5.11}, {12.3, 5.2});
    pupil.close();
    ctx.setFillColor(black);
    ctx.fillPath(pupil);
}
