/*
 * Checks text drawing and measuring, and the handler-based Image. Text is placed at the top of its
 * box (y counts upward), wraps to a width and can be centred. An unknown font family is measured
 * like the default style. An image runs its handler again at every rasterization, at any positive
 * scale, and can be encoded to PNG or drawn into another context's rect.
 */
#include <gtest/gtest.h>

#include "Render.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextLayout.h"

using namespace graphics_test;

namespace {

TEST(Text, DrawsFromTheTopOfTheBoxAndWraps) {
    TextStyle style;
    style.size = 20;
    Bitmap b = render({200, 100}, 1, [&](Context& ctx) { ctx.drawText("Hello", {10, 10, 180, 80}, style); });
    Rect ink = *coverageRect(b);
    EXPECT_GE(ink.minX(), 10);
    // The box spans y 10..90, so its top is 90. The ink must stay below that, yet reach within one
    // font size (20) of it.
    EXPECT_LE(ink.maxY(), 90);
    EXPECT_GT(ink.maxY(), 90 - style.size);  // the first line sits at the top of the box
    EXPECT_GT(ink.width, 30);

    Size one = measureText("Hello world", 0, style);
    EXPECT_GT(one.width, 60);
    // One point narrower than the single-line width forces a wrap into two lines, giving exactly
    // twice the height.
    Size wrapped = measureText("Hello world", one.width - 1, style);
    EXPECT_NEAR(wrapped.height, 2 * one.height, 1e-9);
    EXPECT_LT(wrapped.width, one.width);

    TextStyle centered = style;
    centered.alignment = TextAlignment::Center;
    Bitmap c = render({200, 100}, 1, [&](Context& ctx) { ctx.drawText("Hi", {0, 0, 200, 100}, centered); });
    EXPECT_NEAR(coverageRect(c)->midX(), 100, 3);
}

TEST(Text, UnknownFamilyFallsBackToDejaVuSans) {
    EXPECT_EQ(resolvedFontFamily("No Such Family Anywhere"), "DejaVu Sans");
    EXPECT_EQ(resolvedFontFamily("DejaVu Sans"), "DejaVu Sans");
    TextStyle unknown;
    unknown.family = "No Such Family Anywhere";
    // The unknown family measures the same as the default style's family.
    EXPECT_EQ(measureText("Korvane", 0, unknown), measureText("Korvane", 0, TextStyle{}));
}

TEST(Image, RasterizesItsHandlerAtAScale) {
    int runs = 0;
    auto image = Image::make({15, 10}, [&runs](Context& ctx) {
        ++runs;
        ctx.fillRect({0, 0, 5, 10});
        return true;
    });
    EXPECT_FALSE(image->isTemplate());
    image->setTemplate(true);
    EXPECT_TRUE(image->isTemplate());

    auto one = image->rasterize(1);
    auto two = image->rasterize(2);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(runs, 2);  // no pixels are kept: each rasterization draws again
    EXPECT_EQ(one->width, 15);
    // A 15 × 10 point image at scale 2 gives 30 × 20 pixels. The coverage, given in points, is x
    // 0..5 at both scales.
    EXPECT_EQ(two->width, 30);
    EXPECT_EQ(two->height, 20);
    EXPECT_EQ(*coverageRect(*one), *coverageRect(*two));

    std::vector<unsigned char> png = image->encodePNG(2);
    ASSERT_GT(png.size(), 8u);
    // Bytes 1 to 3 of a PNG signature spell "PNG".
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");

    // Rasterizing yields nothing for a zero or NaN scale, an empty size, or a handler that returns
    // false.
    EXPECT_FALSE(image->rasterize(0));
    EXPECT_FALSE(image->rasterize(NAN));
    EXPECT_FALSE(Image::make({0, 10}, [](Context&) { return true; })->rasterize(1));
    EXPECT_FALSE(Image::make({10, 10}, [](Context&) { return false; })->rasterize(1));
}

TEST(Image, DrawsIntoARectOfAnotherContext) {
    auto image = Image::make({10, 10}, [](Context& ctx) {
        ctx.fillRect({0, 0, 10, 5});
        return true;
    });
    Bitmap b = render({40, 40}, 1, [&](Context& ctx) { image->drawInRect(ctx, {20, 20, 20, 10}); });
    // The 10 × 10 image is stretched into 20 × 10, doubling widths only. Its filled lower half {0,
    // 0, 10, 5} lands at {20, 20, 20, 5}.
    EXPECT_EQ(*coverageRect(b), (Rect{20, 20, 20, 5}));
}

}  // namespace
