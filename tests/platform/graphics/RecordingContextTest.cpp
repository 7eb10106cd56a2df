/*
 * Checks that RecordingContext stores each drawing call together with the transform, colour,
 * shadow, alpha, blend mode and layer depth in force at that moment. It also checks that restoring
 * a saved state, or ending a transparency layer, brings back the state from before.
 */
#include <gtest/gtest.h>

#include "platform/graphics/RecordingContext.h"

using namespace platform::graphics;
using Kind = RecordedCall::Kind;

namespace {

TEST(RecordingContext, RecordsCallsWithTheTransformAndStateInForce) {
    RecordingContext ctx;
    ctx.saveGState();
    ctx.translate(10, 20);
    ctx.scale(2, 2);
    ctx.setFillColor({1, 0, 0, 1});
    ctx.setShadow({4, -4}, 19, Color::black().withAlpha(0.53));
    ctx.fillRect({0, 0, 5, 5});
    ctx.restoreGState();
    ctx.fillRect({0, 0, 1, 1});

    // fillRect is recorded as a FillPath call whose path is the rect.
    auto fills = ctx.callsOf(Kind::FillPath);
    ASSERT_EQ(fills.size(), 2u);
    // The translate is applied first, then the scale, in call order.
    EXPECT_EQ(fills[0].transform, AffineTransform::identity().translated(10, 20).scaled(2, 2));
    EXPECT_EQ(fills[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(fills[0].shadow, (Shadow{{4, -4}, 19, Color::black().withAlpha(0.53)}));
    EXPECT_EQ(fills[0].path.bounds(), (Rect{0, 0, 5, 5}));
    EXPECT_EQ(fills[1].transform, AffineTransform::identity());
    // Once restoreGState runs, the colour and shadow set after the save are gone, so the second
    // fill sees the defaults: black and no shadow.
    EXPECT_EQ(fills[1].color, Color::black());
    EXPECT_FALSE(fills[1].shadow.isVisible());
    EXPECT_EQ(ctx.count(Kind::SaveGState), 1u);
    EXPECT_EQ(ctx.saveDepth(), 0);
    // The calls are in order save (0), translate (1), scale (2); a Scale call carries its factors
    // in size.
    EXPECT_EQ(ctx.calls()[2].kind, Kind::Scale);
    EXPECT_EQ(ctx.calls()[2].size, (Size{2, 2}));
}

TEST(RecordingContext, LayersResetShadowAlphaAndBlendInsideAndRestoreAfter) {
    RecordingContext ctx;
    ctx.setAlpha(0.49);
    ctx.setShadow({0, -15}, 39, Color::black());
    ctx.setBlendMode(BlendMode::SourceOut);
    ctx.beginTransparencyLayer();
    ctx.translate(5, 5);
    ctx.saveGState();  // left open: the layer's end drops it
    ctx.fillRect({0, 0, 1, 1});
    ctx.endTransparencyLayer();
    ctx.fillRect({0, 0, 1, 1});

    auto fills = ctx.callsOf(Kind::FillPath);
    ASSERT_EQ(fills.size(), 2u);
    // Inside a layer, alpha goes back to 1, the shadow is cleared and the blend mode is Normal.
    // The layer itself is composited with the values set before it began.
    EXPECT_EQ(fills[0].alpha, 1.0);
    EXPECT_FALSE(fills[0].shadow.isVisible());
    EXPECT_EQ(fills[0].blendMode, BlendMode::Normal);
    EXPECT_EQ(fills[0].layerDepth, 1);
    EXPECT_EQ(fills[1].alpha, 0.49);
    EXPECT_EQ(fills[1].blendMode, BlendMode::SourceOut);
    // The translate made inside the layer is undone when the layer ends, together with the save
    // left open there.
    EXPECT_EQ(fills[1].transform, AffineTransform::identity());
    EXPECT_EQ(ctx.saveDepth(), 0);
}

}  // namespace
