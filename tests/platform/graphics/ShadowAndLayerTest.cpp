#include <gtest/gtest.h>

#include "Render.h"
#include "platform/graphics/ShadowBlur.h"

using namespace graphics_test;

namespace {

const Color kBlue{0, 0, 1, 1};

TEST(Shadow, OffsetIsInPointsYUpAndIgnoresTheTransform) {
    for (double scale : {1.0, 2.0}) {
        Bitmap b = render({40, 40}, scale, [](Context& ctx) {
            ctx.setShadow({5, -5}, 0, kBlue);
            ctx.fillRect({10, 20, 10, 10});
            ctx.clearShadow();
            ctx.fillRect({0, 0, 1, 1});  // no shadow after clearing
        });
        EXPECT_EQ(colorAtPoint(b, {22, 17}), kBlue) << scale;           // shadow only
        EXPECT_EQ(colorAtPoint(b, {12, 22}), Color::black()) << scale;  // shape over its shadow
        EXPECT_EQ(colorAtPoint(b, {17, 22}), Color::black()) << scale;
        EXPECT_EQ(*coverageRect(b), (Rect{0, 0, 25, 30})) << scale;
    }
    // A scaled user space does not scale the shadow.
    Bitmap scaled = render({40, 40}, 1, [](Context& ctx) {
        ctx.scale(2, 2);
        ctx.setShadow({5, -5}, 0, kBlue);
        ctx.fillRect({5, 10, 5, 5});  // x 10..20, y 20..30 on the canvas
    });
    EXPECT_EQ(*coverageRect(scaled), (Rect{10, 15, 15, 15}));
}

TEST(Shadow, BlurIsAGaussianWithSigmaHalfTheRadius) {
    for (double scale : {1.0, 2.0}) {
        // Shadow of the bar lands on y 20..30 with a blur radius of 4 (sigma 2).
        Bitmap b = render({60, 60}, scale, [](Context& ctx) {
            ctx.setShadow({0, -20}, 4, Color::black());
            ctx.fillRect({10, 40, 40, 10});
        });
        auto a = [&](double y) { return colorAtPoint(b, {30.25, y}).a; };
        EXPECT_NEAR(a(25), 0.9876, 0.01) << scale;    // 2.5 sigma from both edges
        EXPECT_NEAR(a(20), 0.5, 0.15) << scale;       // the edge: half
        EXPECT_GT(a(24.1), 0.93) << scale;            // two sigma inside
        EXPECT_NEAR(a(18.1), 0.2, 0.05) << scale;    // under one sigma outside
        EXPECT_LT(a(15.9), 0.07) << scale;            // two sigma outside
        EXPECT_EQ(a(13), 0) << scale;                 // beyond three sigma and a half
        EXPECT_NEAR(a(21.25), a(28.75), 0.02) << scale;  // centred where the offset puts it
    }
}

// Wide blurs are made on a coarser grid: the profile and its place must hold.
TEST(Shadow, WideBlurKeepsTheGaussianProfile) {
    for (double scale : {1.0, 2.0}) {
        // Blur radius 40 (sigma 20): the shadow's left edge lands at x 100, y 50..190.
        Bitmap b = render({400, 400}, scale, [](Context& ctx) {
            ctx.setShadow({0, -200}, 40, Color::black());
            ctx.fillRect({100, 250, 280, 140});
        });
        auto a = [&](double x) { return colorAtPoint(b, {x, 120.25}).a; };
        EXPECT_NEAR(a(100), 0.5, 0.04) << scale;     // the edge: half
        EXPECT_NEAR(a(120), 0.841, 0.04) << scale;   // one sigma inside
        EXPECT_NEAR(a(80), 0.159, 0.04) << scale;    // one sigma outside
        EXPECT_NEAR(a(60), 0.023, 0.02) << scale;    // two sigma outside
        EXPECT_EQ(a(25), 0) << scale;                // beyond three sigma and a half
        EXPECT_NEAR(a(240), 1.0, 0.01) << scale;     // far inside
    }
}

TEST(ShadowBlur, BoxesAddUpToTheGaussianVariance) {
    for (double sigma : {3.0, 4.5, 7.3, 38.0, 76.0}) {
        double variance = 0;
        for (int w : platform::graphics::shadow_blur::boxWidths(sigma)) {
            EXPECT_EQ(w % 2, 1);
            variance += (w * w - 1) / 12.0;
        }
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.1 + sigma * 0.03) << sigma;
    }
}

TEST(TransparencyLayer, IsCompositedOnceWithTheAlphaAndShadowOfItsBegin) {
    auto twoSquares = [](Context& ctx) {
        ctx.fillRect({10, 10, 10, 10});
        ctx.fillRect({15, 10, 10, 10});
    };
    Bitmap layered = render({40, 40}, 1, [&](Context& ctx) {
        ctx.setAlpha(0.5);
        ctx.setShadow({0, -8}, 0, Color::black().withAlpha(0.5));
        ctx.beginTransparencyLayer();
        twoSquares(ctx);
        ctx.endTransparencyLayer();
    });
    EXPECT_NEAR(colorAtPoint(layered, {17, 15}).a, 0.5, 0.01);  // the overlap is not darker
    EXPECT_NEAR(colorAtPoint(layered, {17, 5}).a, 0.25, 0.01);  // one shadow, at the layer's alpha

    Bitmap separate = render({40, 40}, 1, [&](Context& ctx) {
        ctx.setAlpha(0.5);
        twoSquares(ctx);
    });
    EXPECT_NEAR(colorAtPoint(separate, {17, 15}).a, 0.75, 0.01);
}

TEST(TransparencyLayer, SourceOutKeepsTheSourceWhereTheDestinationIsEmptyAndDropsTheRest) {
    Bitmap b = render({30, 10}, 1, [](Context& ctx) {
        ctx.beginTransparencyLayer();
        ctx.fillRect({0, 0, 10, 10});
        ctx.setBlendMode(BlendMode::SourceOut);
        ctx.setFillColor(kBlue);
        ctx.fillRect({5, 0, 10, 10});
        ctx.endTransparencyLayer();
        ctx.fillRect({29, 9, 1, 1});  // blend mode was reset by the layer's end
    });
    EXPECT_EQ(colorAtPoint(b, {2, 5}).a, 0);   // destination dropped outside the source
    EXPECT_EQ(colorAtPoint(b, {7, 5}).a, 0);   // source removed where the destination was
    EXPECT_EQ(colorAtPoint(b, {12, 5}), kBlue);
    EXPECT_EQ(colorAtPoint(b, {29.5, 9.5}), Color::black());
}

TEST(TransparencyLayer, InnerShadowStepsShadeTheInsideEdgeFacingAwayFromTheOffset) {
    Bitmap b = render({40, 40}, 2, [](Context& ctx) {
        BezierPath shape = BezierPath::rect({10, 10, 20, 20});
        ctx.setFillColor(Color::white());
        ctx.fillPath(shape);
        ctx.saveGState();
        ctx.clipToRect(shape.bounds());
        ctx.clearShadow();
        ctx.setAlpha(0.5);
        ctx.beginTransparencyLayer();
        ctx.setShadow({0, -4}, 0, Color::black());
        ctx.setBlendMode(BlendMode::SourceOut);
        ctx.beginTransparencyLayer();
        ctx.setFillColor(Color::black());
        ctx.fillPath(shape);
        ctx.endTransparencyLayer();
        ctx.endTransparencyLayer();
        ctx.restoreGState();
    });
    Color top = colorAtPoint(b, {20, 28});
    EXPECT_NEAR(top.r, 0.5, 0.01);  // half-alpha black over white
    EXPECT_EQ(top.a, 1);
    EXPECT_EQ(colorAtPoint(b, {20, 20}), Color::white());
    EXPECT_EQ(colorAtPoint(b, {20, 12}), Color::white());
    EXPECT_EQ(*coverageRect(b), (Rect{10, 10, 20, 20}));  // nothing outside the shape's bounds
}

}  // namespace
