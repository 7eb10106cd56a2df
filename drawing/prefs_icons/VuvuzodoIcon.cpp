/*
 * Paints the companion picture by handing two slots to paintScreenFrame. The screen slot fills the
 * screen opening with white. The top slot paints ten rainbow shapes taken from one array. All end
 * pieces lie between x 30.07 and 40.62 and every band starts at x 40.62, so each colour's two
 * shapes meet along that line. The bands' outer ends sit on y 29.05, just above the screen's
 * bottom edge at y 29. The public entry point wraps this in paintPaneIcon.
 */
#include "drawing/StatusIconKit.h"
#include "drawing/prefs_icons/PaneIconFraming.h"
#include "drawing/prefs_icons/ScreenFrame.h"
#include "platform/graphics/BezierPath.h"

// The companion product's picture: the device screen frame around a white
// screen showing a quarter rainbow about the screen's lower-left corner,
// purple outermost to red innermost.
//
// Each colour is two shapes: an end piece for the strip along the screen's
// left side (x 30.07 to 40.62) and the band proper from there to the bottom
// edge. Each shape reaches a little into the next band inward and is painted
// over by it; the red band's end piece is a darker red, the only seam that
// shows.

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Context;
using platform::graphics::Rect;

namespace {

// Outermost end piece, running down to y 182.9 where the blue end piece begins. Its point at
// (51.18, 171.97) is covered by the blue shapes painted after it.
BezierPath purpleEndPiece() {
    BezierPath path;
    path.moveTo({30.07, 201.36});
    path.lineTo({30.07, 182.9});
    path.lineTo({51.18, 171.97});
    path.lineTo({40.62, 203.71});
    path.curveTo({32.75, 204}, {38.02, 203.86}, {35.39, 203.96});
    path.curveTo({30.07, 201.36}, {31.28, 204.02}, {30.07, 202.83});
    path.close();
    return path;
}

// Covers x 183.84 to 202.29 on the bottom line; the blue band continues inward from 183.84. The
// short curve rounds its outer corner just inside the screen's right edge at x 206.
BezierPath purpleBand() {
    BezierPath path;
    path.moveTo({40.62, 203.71});
    path.lineTo({40.62, 182.53});
    path.lineTo({183.84, 29.05});
    path.lineTo({202.29, 29.05});
    path.curveTo({204.93, 31.74}, {203.77, 29.05}, {204.96, 30.26});
    path.curveTo({40.62, 203.71}, {203.55, 123.6}, {131.41, 198.3});
    path.close();
    return path;
}

// Shares the corner (30.07, 182.9) with the purple end piece and (40.62, 182.53) with the purple
// band, so the strip has no gap between colours.
BezierPath blueEndPiece() {
    BezierPath path;
    path.moveTo({30.07, 182.9});
    path.lineTo({30.07, 161.77});
    path.lineTo({51.18, 150.79});
    path.lineTo({40.62, 182.53});
    path.curveTo({30.07, 182.9}, {37.14, 182.78}, {33.61, 182.9});
    path.close();
    return path;
}

// Its inner edge is a straight line down to (162.73, 29.05). The green band's outward-bowed outer
// curve is painted over part of it.
BezierPath blueBand() {
    BezierPath path;
    path.moveTo({40.62, 182.53});
    path.lineTo({40.62, 161.35});
    path.lineTo({162.73, 29.05});
    path.lineTo({183.84, 29.05});
    path.curveTo({40.62, 182.53}, {183.84, 110.33}, {120.51, 177.09});
    path.close();
    return path;
}

BezierPath greenEndPiece() {
    BezierPath path;
    path.moveTo({30.07, 161.77});
    path.lineTo({30.07, 140.65});
    path.lineTo({51.18, 129.59});
    path.lineTo({40.62, 161.35});
    path.curveTo({30.07, 161.77}, {37.14, 161.63}, {33.62, 161.77});
    path.close();
    return path;
}

BezierPath greenBand() {
    BezierPath path;
    path.moveTo({40.62, 161.35});
    path.lineTo({40.62, 140.15});
    path.curveTo({141.61, 29.05}, {40.62, 140.15}, {141.61, 26.41});
    path.lineTo({162.73, 29.05});
    path.curveTo({40.62, 161.35}, {162.73, 98.68}, {108.86, 155.96});
    path.close();
    return path;
}

// Unlike the other end pieces, it reaches out to (91.12, 73.98), a corner it shares with the
// yellow band, instead of ending near x 51.18.
BezierPath yellowEndPiece() {
    BezierPath path;
    path.moveTo({30.07, 140.65});
    path.lineTo({30.07, 119.53});
    path.lineTo({91.12, 73.98});
    path.lineTo({40.62, 140.15});
    path.curveTo({30.07, 140.65}, {37.15, 140.48}, {33.63, 140.65});
    path.close();
    return path;
}

BezierPath yellowBand() {
    BezierPath path;
    path.moveTo({40.62, 140.15});
    path.lineTo({40.62, 118.91});
    path.lineTo({91.12, 73.98});
    path.lineTo({120.5, 29.05});
    path.lineTo({141.61, 29.05});
    path.curveTo({40.62, 140.15}, {141.61, 87.02}, {97.2, 134.81});
    path.close();
    return path;
}

// Innermost end piece, rounding its lower corner from (30.07, 100.99) to (40.62, 97.6), where the
// red band's inner edge starts. No later shape paints over it.
BezierPath darkRedEndPiece() {
    BezierPath path;
    path.moveTo({30.07, 119.53});
    path.lineTo({30.07, 100.99});
    path.curveTo({32.63, 98.35}, {30.07, 99.56}, {31.2, 98.41});
    path.curveTo({40.62, 97.6}, {35.34, 98.26}, {38, 98});
    path.lineTo({51.18, 108.26});
    path.lineTo({40.62, 118.91});
    path.curveTo({30.07, 119.53}, {37.16, 119.32}, {33.64, 119.53});
    path.close();
    return path;
}

// Innermost band, where the inner edge is a curve rather than a straight line. It runs from
// (40.62, 97.6) round to (99.34, 31.61), then turns a small corner onto the bottom line at
// (101.98, 29.05).
BezierPath redBand() {
    BezierPath path;
    path.moveTo({40.62, 118.91});
    path.lineTo({40.62, 97.6});
    path.curveTo({99.34, 31.61}, {73.03, 92.62}, {98.12, 65.11});
    path.curveTo({101.98, 29.05}, {99.39, 30.18}, {100.55, 29.05});
    path.lineTo({120.5, 29.05});
    path.curveTo({40.62, 118.91}, {120.5, 75.36}, {85.53, 113.67});
    path.close();
    return path;
}

// The colours and shapes are locals captured by reference; both lambdas run inside
// paintScreenFrame, so the references are still alive when used.
void paintVuvuzodoIcon(Context& ctx) {
    const Color screenWhite{1, 1, 1, 1};
    const Color purple{0.573, 0.298, 0.616, 1};
    const Color blue{0.161, 0.624, 0.847, 1};
    const Color green{0.682, 0.808, 0.412, 1};
    const Color yellow{1, 0.953, 0.31, 1};
    const Color red{0.831, 0.271, 0.29, 1};
    const Color darkRed{0.718, 0.255, 0.278, 1};

    // Pairs each shape with its colour in painting order, purple first and red last, so every
    // inner colour lands on top of the overlap left by the colour outside it.
    const struct {
        BezierPath shape;
        Color color;
    } rainbow[] = {
        {purpleEndPiece(), purple},   {purpleBand(), purple}, {blueEndPiece(), blue},     {blueBand(), blue},
        {greenEndPiece(), green},     {greenBand(), green},   {yellowEndPiece(), yellow}, {yellowBand(), yellow},
        {darkRedEndPiece(), darkRed}, {redBand(), red},
    };

    drawing::prefs_icons::paintScreenFrame(
        ctx,
        [&](Context& c) {
            // Without this fill the bezel colour would show through the screen opening; the frame
            // then paints the screen outline over its edge.
            c.setFillColor(screenWhite);
            c.fillPath(drawing::prefs_icons::screenRectanglePath());
        },
        [&](Context& c) {
            // The top-content slot runs after every frame layer, so the rainbow lies over all of
            // them.
            for (const auto& piece : rainbow) {
                c.setFillColor(piece.color);
                c.fillPath(piece.shape);
            }
        });
}

}  // namespace

// The shadow scale handed to the lambda is ignored, since no layer of this picture casts a shadow.
void StatusIconKit::drawVuvuzodoIconWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::prefs_icons::paintPaneIcon(ctx, drawing::prefs_icons::kPaneIconCanvas, frame, resizing,
                                        [&](double) { paintVuvuzodoIcon(ctx); });
}
