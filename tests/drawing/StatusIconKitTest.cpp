/*
 * Checks the drawing catalogue and the shared images handed out by StatusIconKit. The catalogue
 * test fixes the number of entries, unique stems, positive sizes, the match between the resizable
 * flag and a frame form, and lookup by stem. The image tests require each imageOf call to return
 * one shared image of the design size whose rasterization matches rendering the draw operation
 * directly. The resizable tests require that a design-size frame reproduces the plain drawing,
 * that the caller's state is restored, and that shadows scale by the smaller axis factor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "drawing/DrawingCatalogue.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/CairoContext.h"
#include "platform/graphics/RecordingContext.h"
#include "tests/drawing/DrawingTestSupport.h"

using namespace platform::graphics;
using drawing::DrawingEntry;
using Kind = RecordedCall::Kind;

namespace {

// A scale that keeps the largest side at 96 pixels or less.
double smallScale(Size size) { return std::min(1.0, 96.0 / std::max(size.width, size.height)); }

TEST(DrawingCatalogue, ListsEveryDrawingOnceWithItsForms) {
    auto all = drawing::drawingCatalogue();
    ASSERT_EQ(all.size(), 72u);
    std::set<std::string_view> stems;
    int resizable = 0;
    for (const DrawingEntry& e : all) {
        // insert reports false for a stem already seen, so a duplicate fails here.
        EXPECT_TRUE(stems.insert(e.stem).second) << e.stem;
        EXPECT_GT(e.size.width, 0) << e.stem;
        EXPECT_GT(e.size.height, 0) << e.stem;
        EXPECT_NE(e.draw, nullptr);
        EXPECT_NE(e.imageOf, nullptr);
        // A frame form exists exactly when the entry is marked resizable.
        EXPECT_EQ(e.drawWithFrame != nullptr, e.resizable) << e.stem;
        resizable += e.resizable ? 1 : 0;
        // Comparing addresses requires findDrawing to return the very entry the catalogue lists,
        // not an equal copy.
        EXPECT_EQ(drawing::findDrawing(e.stem), &e);
    }
    EXPECT_EQ(resizable, 53);
    EXPECT_EQ(drawing::findDrawing("NoSuchDrawing"), nullptr);

    auto menuBar = drawing::menuBarDrawings();
    ASSERT_EQ(menuBar.size(), 25u);
    for (const DrawingEntry& e : menuBar) EXPECT_EQ(e.size.height, 15) << e.stem;
    EXPECT_EQ(menuBar.back().stem, "Words_On");
}

TEST(ImageCache, EveryCallerGetsTheIdenticalImageOfTheDesignSize) {
    for (const DrawingEntry& e : drawing::drawingCatalogue()) {
        StatusIconKit::ImageRef first = e.imageOf();
        ASSERT_TRUE(first) << e.stem;
        // A second call must hand back the same reference, not a fresh image.
        EXPECT_EQ(e.imageOf(), first) << e.stem;
        EXPECT_EQ(first->size(), e.size) << e.stem;
    }
    // A change made through one holder shows in every other.
    auto forStatusItem = StatusIconKit::imageOfDuplicateIcon();
    auto forButton = StatusIconKit::imageOfDuplicateIcon();
    // Setting the template flag through one reference shows through the other, so both refer to
    // one image object.
    forButton->setTemplate(true);
    EXPECT_TRUE(forStatusItem->isTemplate());
}

TEST(ImageCache, TheImageDrawsWhatTheDesignSizeOperationDraws) {
    for (const char* stem : {"PillOff_status", "SunMoonOn_status", "AnimateCircle"}) {
        const DrawingEntry* e = drawing::findDrawing(stem);
        ASSERT_NE(e, nullptr);
        // Rasterizing at scale 2 must match, pixel for pixel, rendering the entry's draw operation
        // at its design size and the same scale.
        auto fromImage = e->imageOf()->rasterize(2);
        ASSERT_TRUE(fromImage) << stem;
        EXPECT_EQ(*fromImage, render(e->size, 2, e->draw)) << stem;
    }
}

TEST(ResizableDrawings, DesignSizeFormEqualsTheFrameFormIntoTheCanvasWithAnyBehaviour) {
    for (const DrawingEntry& e : drawing::drawingCatalogue()) {
        if (!e.resizable) continue;
        // For a 246-unit design this gives 96 / 246, about 0.39; designs of 96 or less render at
        // 1.
        double scale = smallScale(e.size);
        Bitmap plain = render(e.size, scale, e.draw);
        // A frame equal to the design size must reproduce the plain drawing under each behaviour,
        // including the out-of-range value 7.
        for (intptr_t behaviour : {0, 1, 2, 3, 7}) {
            Bitmap framed = render(e.size, scale, [&](Context& ctx) {
                e.drawWithFrame(ctx, {0, 0, e.size.width, e.size.height}, static_cast<IconResizing>(behaviour));
            });
            EXPECT_TRUE(framed == plain) << e.stem << " behaviour " << behaviour;
        }
    }
}

TEST(ResizableDrawings, LeaveTheCallersStateAsTheyFoundIt) {
    for (const DrawingEntry& e : drawing::drawingCatalogue()) {
        if (!e.resizable) continue;
        RecordingContext ctx;
        // Starting from a translation rather than identity shows that the drawing restores the
        // caller's transform, not merely resets it.
        ctx.translate(3, 4);
        e.drawWithFrame(ctx, {10, 20, e.size.width / 2, e.size.height / 2}, IconResizingFit);
        EXPECT_EQ(ctx.saveDepth(), 0) << e.stem;
        EXPECT_EQ(ctx.currentTransform(), AffineTransform::translation(3, 4)) << e.stem;
    }
}

TEST(ResizableDrawings, ShadowsScaleWithTheSmallerFactor) {
    struct Case {
        double frameWidth, frameHeight;
        IconResizing resizing;
        double blur;
    };
    // The centre case places the design origin at (50, 50) in a 200 frame, so the design is 100
    // units. Blur 5 at scale 1 then gives 10 for fit, fill or stretch at 200×200, and 5 for
    // stretch to 200×100, since the smaller factor there is 1.
    const Case cases[] = {
        {100, 100, IconResizingFit, 5},    {200, 200, IconResizingFit, 10},   {200, 200, IconResizingFill, 10},
        {200, 200, IconResizingStretch, 10}, {200, 100, IconResizingStretch, 5}, {200, 200, IconResizingCenter, 5},
    };
    for (const char* stem : {"AnimateTriangle", "AnimateSquare", "AnimateCircle"}) {
        const DrawingEntry* e = drawing::findDrawing(stem);
        ASSERT_NE(e, nullptr);
        for (const Case& c : cases) {
            RecordingContext ctx;
            e->drawWithFrame(ctx, {0, 0, c.frameWidth, c.frameHeight}, c.resizing);
            auto fills = ctx.callsOf(Kind::FillPath);
            auto shadowed = std::find_if(fills.begin(), fills.end(),
                                         [](const RecordedCall& f) { return f.shadow.isVisible(); });
            ASSERT_NE(shadowed, fills.end()) << stem;
            EXPECT_EQ(shadowed->shadow, (Shadow{{0, 0}, c.blur, Color::black().withAlpha(0.2)}))
                << stem << " " << c.frameWidth << "x" << c.frameHeight << " resizing " << c.resizing;
            if (c.resizing == IconResizingCenter) {
                EXPECT_EQ(shadowed->transform.apply({0, 0}), (Point{50, 50})) << stem;
            }
        }
    }
}

}  // namespace
