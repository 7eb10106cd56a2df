// Measured text, styled text and recorded animations.
#include <gtest/gtest.h>

#include "platform/sim/FixedTextMeasurer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/FontTextMeasurer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFolding.h"

namespace platform::ui::testing {
namespace {

// Every expected size fits the simulated metric: half the point size per character of the widest
// line, and 1.2 times the point size per line. For example, five characters at 14 points give 35
// by 16.8.
TEST(TextMeasurementTest, TheSimulatedMetricIsFixed) {
    sim::FixedTextMeasurer measurer;
    EXPECT_EQ(measurer.measure("00:45", Font::monospacedDigitSystem(14)), (graphics::Size{35, 16.8}));
    EXPECT_EQ(measurer.measure("∞", Font::system(0)).width, 6.5);  // size 0 is the standard size, 13
    EXPECT_EQ(measurer.measure("ab\nabcd", Font::system(10)), (graphics::Size{20, 24}));

    AttributedString details("Title\nline");
    details.addAttributes(0, 5, TextAttributes::ofFont(Font::system(14, FontWeight::Semibold)));
    // The styled first line measures at 14 points (35 by 16.8), while the unstyled line falls back
    // to the 10-point font passed in and adds 12 of height.
    EXPECT_EQ(measurer.measure(details, Font::system(10)), (graphics::Size{35, 16.8 + 12}));

    TextField field;
    field.setAttributedStringValue(details);
    // In the field the unstyled line uses 13 points, 26 wide and 15.6 high, so the 35-wide first
    // line still sets the width.
    field.sizeToFit(measurer);
    // The field's own font (13 points) for the unstyled line, plus the margins.
    EXPECT_EQ(field.frame().size(), (graphics::Size{35 + 8, 16.8 + 15.6 + 4}));
}

// Real font metrics differ from host to host, so only order and rough bounds are checked; bold
// need only be nearly as wide as regular.
TEST(TextMeasurementTest, TheHostMeasuresWithItsFonts) {
    FontTextMeasurer measurer;
    const auto wide = measurer.measure("WWWW", Font::system(14));
    const auto narrow = measurer.measure("iiii", Font::system(14));
    EXPECT_GT(narrow.width, 0.0);
    EXPECT_GT(wide.width, narrow.width);
    EXPECT_GT(measurer.measure("WWWW", Font::system(14, FontWeight::Bold)).width, wide.width * 0.99);
    EXPECT_GT(wide.height, 10.0);
}

TEST(AttributedStringTest, RangesPastTheEndAreCutToTheText) {
    AttributedString text("Current Session\n    ∞");
    // The length counts ∞ as one unit, not as its three UTF-8 bytes.
    EXPECT_EQ(text.length(), 21u);
    text.addAttributes(0, 20, TextAttributes::ofFont(Font::system(14, FontWeight::Semibold)));
    text.addAttributes(24, 100,
                       TextAttributes::ofFont(Font::monospacedDigitSystem(11)));  // starts past the end: nothing
    text.addAttributes(16, 100, TextAttributes{}.withBaselineOffset(-1.0));
    // The addition starting past the end is dropped, and the one from 16 is cut to the 5 units
    // left. Index 19 gets both attributes, 20 only the offset, and 21 lies past the end.
    EXPECT_EQ(text.spans().size(), 2u);
    EXPECT_EQ(text.spans()[1].count, 5u);
    EXPECT_EQ(text.attributesAt(19).font, Font::system(14, FontWeight::Semibold));
    EXPECT_EQ(text.attributesAt(19).baselineOffset, -1.0);
    EXPECT_EQ(text.attributesAt(20).font, std::nullopt);
    EXPECT_EQ(text.attributesAt(21), TextAttributes{});
}

TEST(TextFoldingTest, CaseAndAccents) {
    EXPECT_EQ(foldText("Éclair CAFÉ", true, true), "eclair cafe");
    EXPECT_EQ(foldText("Éclair", true, false), "éclair");
    EXPECT_EQ(foldText("Éclair", false, true), "Eclair");
    EXPECT_EQ(foldText("e\xCC\x81t\xC3\xA9", false, true), "ete");  // a combining accent, then a precomposed one
    EXPECT_EQ(foldText("ΣΦ Жук", true, false), "σφ жук");
}

TEST(SpringAnimationTest, SettlesAtTheFirstTenthBelowTheEpsilon) {
    SpringAnimation drop{"position.y", 200, 0, 0.6, 10, 125, 0, true};
    EXPECT_DOUBLE_EQ(drop.settlingDuration(), 0.5);
    // With no damping the expected duration is zero rather than endless.
    drop.damping = 0;
    EXPECT_EQ(drop.settlingDuration(), 0.0);
}

}  // namespace
}  // namespace platform::ui::testing
