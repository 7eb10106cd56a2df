/*
 * Exercises the inside-stroke, outer-shadow and inner-shadow recipes in two ways. A
 * RecordingContext captures the exact sequence of graphics calls and their arguments, and a
 * rendered bitmap shows where ink actually lands. The recorded checks fix the order of saves,
 * transparency layers, clips and fills, and the shadow values after scaling by the factor passed
 * in. The bitmap checks confirm the visible result, such as an empty middle or untouched edges.
 */
#include <gtest/gtest.h>

#include "drawing/Recipes.h"
#include "drawing/Resizing.h"
#include "platform/graphics/CairoContext.h"
#include "platform/graphics/RecordingContext.h"
#include "tests/drawing/DrawingTestSupport.h"

using namespace platform::graphics;
using Kind = RecordedCall::Kind;

namespace {

// Keeps only the kind of each recorded call, in order, so a whole call sequence can be compared in
// one assertion without its arguments.
std::vector<Kind> kinds(const RecordingContext& ctx) {
    std::vector<Kind> out;
    for (const RecordedCall& c : ctx.calls()) out.push_back(c.kind);
    return out;
}

// Offset (8, -8), blur 38, black at alpha 0.53; the scaled expectations below are these values
// times the recipe's scale factor.
const Shadow kShadow{{8, -8}, 38, Color::black().withAlpha(0.53)};

TEST(InsideStroke, ShowsABandInsideTheOutlineOnly) {
    BezierPath hexagon;
    hexagon.moveTo({6.77, 15});
    hexagon.lineTo({13.43, 11.25});
    hexagon.lineTo({13.43, 3.75});
    hexagon.lineTo({6.77, 0});
    hexagon.lineTo({0.11, 3.75});
    hexagon.lineTo({0.11, 11.25});
    hexagon.close();
    hexagon.setWindingRule(WindingRule::EvenOdd);

    RecordingContext rec;
    drawing::drawInsideStroke(rec, hexagon, Color::black(), 1.5);
    EXPECT_EQ(kinds(rec), (std::vector<Kind>{Kind::SaveGState, Kind::BeginTransparencyLayer, Kind::ClipToPath,
                                             Kind::SetStrokeColor, Kind::StrokePath, Kind::EndTransparencyLayer,
                                             Kind::RestoreGState}));
    // The stroke is 3 wide for a requested 1.5 because the clip to the outline hides the half
    // outside it, leaving a 1.5 band inside.
    EXPECT_EQ(rec.callsOf(Kind::StrokePath)[0].path.lineWidth(), 3);
    EXPECT_EQ(rec.callsOf(Kind::ClipToPath)[0].path.windingRule(), WindingRule::EvenOdd);

    Bitmap b = render({15, 15}, 4, [&](Context& ctx) { drawing::drawInsideStroke(ctx, hexagon, Color::black(), 1.5); });
    // The ink spans the hexagon's x range, 0.11 to 13.43, within a quarter unit, so nothing is
    // painted outside the outline.
    Rect ink = *coverageRect(b);
    EXPECT_NEAR(ink.minX(), 0.11, 0.25);
    EXPECT_NEAR(ink.maxX(), 13.43, 0.25);
    EXPECT_EQ(colorAtPoint(b, {1, 7.5}).a, 1);   // in the band
    EXPECT_EQ(colorAtPoint(b, {6.77, 7.5}).a, 0);  // the middle stays empty
}

TEST(OuterShadow, AppliesTheScaledShadowToTheOneFill) {
    RecordingContext rec;
    drawing::drawOuterShadow(rec, BezierPath::rect({0, 0, 10, 10}), Color::white(), kShadow, 0.5);
    // A fill made after the recipe must carry no shadow, so the recipe's shadow setting may not
    // outlast it.
    rec.fillRect({0, 0, 1, 1});
    auto fills = rec.callsOf(Kind::FillPath);
    ASSERT_EQ(fills.size(), 2u);
    // At scale 0.5 the offset (8, -8) becomes (4, -4) and blur 38 becomes 19; the colour is
    // unchanged.
    EXPECT_EQ(fills[0].shadow, (Shadow{{4, -4}, 19, kShadow.color}));
    EXPECT_EQ(fills[0].color, Color::white());
    EXPECT_FALSE(fills[1].shadow.isVisible());
    EXPECT_EQ(rec.saveDepth(), 0);
}

TEST(InnerShadow, FollowsTheRecipeWithTheScaledOpaqueShadow) {
    RecordingContext rec;
    BezierPath shape = BezierPath::roundedRect({10, 20, 100, 50}, 8, 8);
    drawing::drawInnerShadow(rec, shape, kShadow, 2);
    EXPECT_EQ(kinds(rec),
              (std::vector<Kind>{Kind::SaveGState, Kind::ClipToRect, Kind::ClearShadow, Kind::SetAlpha,
                                 Kind::BeginTransparencyLayer, Kind::SetShadow, Kind::SetBlendMode,
                                 Kind::BeginTransparencyLayer, Kind::SetFillColor, Kind::FillPath,
                                 Kind::EndTransparencyLayer, Kind::EndTransparencyLayer, Kind::RestoreGState}));
    EXPECT_EQ(rec.callsOf(Kind::ClipToRect)[0].rect, shape.bounds());
    // The shadow's alpha 0.53 moves onto the context alpha, so the shadow itself is set to opaque
    // black, with offset 8 × 2 = 16 and blur 38 × 2 = 76.
    EXPECT_EQ(rec.callsOf(Kind::SetAlpha)[0].value, 0.53);
    EXPECT_EQ(rec.callsOf(Kind::SetShadow)[0].shadow, (Shadow{{16, -16}, 76, Color::black()}));
    EXPECT_EQ(rec.callsOf(Kind::SetBlendMode)[0].blendMode, BlendMode::SourceOut);
    EXPECT_EQ(rec.callsOf(Kind::FillPath)[0].color, Color::black());
}

TEST(InnerShadow, DarkensTheInsideEdgesAwayFromTheOffsetOnly) {
    // Zero blur gives a hard edge so pixel colours are exact: half-transparent black over the
    // white disc gives red 0.5.
    Shadow shadow{{3, -3}, 0, Color::black().withAlpha(0.5)};
    BezierPath disc = BezierPath::oval({10, 10, 30, 30});
    Bitmap b = render({50, 50}, 2, [&](Context& ctx) {
        ctx.setFillColor(Color::white());
        ctx.fillPath(disc);
        drawing::drawInnerShadow(ctx, disc, shadow, 1);
    });
    // The (3, -3) offset moves the shadow right and down, so it shows just inside the top and left
    // edges; y rises upward here, so y 39 is the top.
    EXPECT_NEAR(colorAtPoint(b, {25, 39}).r, 0.5, 0.02);  // top inside edge
    EXPECT_NEAR(colorAtPoint(b, {11, 25}).r, 0.5, 0.02);  // left inside edge
    EXPECT_EQ(colorAtPoint(b, {25, 25}), Color::white());
    EXPECT_EQ(colorAtPoint(b, {25, 11}), Color::white());  // bottom edge faces the offset
    EXPECT_EQ(colorAtPoint(b, {39, 25}), Color::white());
    EXPECT_EQ(*coverageRect(b), (Rect{10, 10, 30, 30}));   // nothing outside the disc
}

}  // namespace
