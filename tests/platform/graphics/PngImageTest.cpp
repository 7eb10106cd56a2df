/*
 * Checks that an image drawn by a handler survives a PNG round trip pixel for pixel and the right
 * way up, and that imageFromPNG refuses damaged data or data beyond its PngLimits. When it
 * refuses, it returns nothing and writes a reason into the problem string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PngImage.h"

using namespace graphics_test;

namespace {

// 8 x 4 points: opaque blue, with an opaque red square in the top-left corner.
platform::Ref<Image> marked(double width = 8, double height = 4) {
    // With y counting upward, the rect at height − 2 covers the top two points: for the default 8
    // × 4 that is x 0..2, y 2..4. Returning true reports that the drawing succeeded; a handler
    // that returns false makes rasterize fail.
    return Image::make({width, height}, [width, height](Context& ctx) {
        ctx.setFillColor(Color{0, 0, 1, 1});
        ctx.fillPath(BezierPath::rect({0, 0, width, height}));
        ctx.setFillColor(Color{1, 0, 0, 1});
        ctx.fillPath(BezierPath::rect({0, height - 2, 2, 2}));
        return true;
    });
}

TEST(PngImage, DecodesWhatWasEncodedPixelForPixel) {
    const auto original = marked();
    const auto bytes = original->encodePNG(1);
    std::string problem;
    const auto decoded = imageFromPNG(bytes, {}, &problem);
    ASSERT_TRUE(decoded) << problem;
    EXPECT_EQ(decoded->size(), (Size{8, 4}));
    // At scale 1 both images are 8 × 4 pixels, so equal pixel vectors mean the encoding lost
    // nothing.
    EXPECT_EQ(decoded->rasterize(1)->pixels, original->rasterize(1)->pixels);

    // Drawn larger, the top row stays on top.
    const Bitmap twice = *decoded->rasterize(2);
    // At scale 2 the bitmap is 16 × 8 pixels. Point (0.5, 3.5) falls in the red square's y 2..4,
    // so a vertically flipped decode would read blue here.
    EXPECT_EQ(colorAtPoint(twice, {0.5, 3.5}), (Color{1, 0, 0, 1}));
    EXPECT_EQ(colorAtPoint(twice, {0.5, 0.5}), (Color{0, 0, 1, 1}));
}

TEST(PngImage, RefusesDamagedAndOversizedData) {
    const auto bytes = marked()->encodePNG(1);
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
        PngLimits limits;
    };
    std::vector<unsigned char> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    std::vector<unsigned char> notPng(bytes);
    // Byte 1 is the first letter of the signature's "PNG", so the data is no longer recognised as
    // a PNG.
    notPng[1] = 'X';
    PngLimits narrow;
    // Each limit sits one below the encoded image's 8 pixels wide, 4 pixels high or its byte
    // count, so only that one limit is exceeded.
    narrow.maxWidth = 7;
    PngLimits low;
    low.maxHeight = 3;
    PngLimits small;
    small.maxBytes = bytes.size() - 1;
    const std::vector<Case> cases{Case{"empty", {}, {}},
                                  Case{"truncated", truncated, {}},
                                  Case{"not a PNG", notPng, {}},
                                  Case{"too wide", bytes, narrow},
                                  Case{"too high", bytes, low},
                                  Case{"too many bytes", bytes, small}};
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(imageFromPNG(c.data, c.limits, &problem)) << c.name;
        EXPECT_FALSE(problem.empty()) << c.name;
    }
    // The default limits: 4096 pixels on a side.
    EXPECT_FALSE(imageFromPNG(marked(4097, 1)->encodePNG(1)));
    EXPECT_TRUE(imageFromPNG(marked(4096, 1)->encodePNG(1)));
}

}  // namespace
