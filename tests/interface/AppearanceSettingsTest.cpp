// The Appearance pane as a person uses it: each control clicked, chosen or
// slid is stored under its key, and the status item or its menu shows the
// choice.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "interface/status/StatusMenuItemTag.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/StatusItem.h"
#include "tests/app/SessionFixture.h"

namespace {

using platform::Value;

class AppearancePane : public SessionFixture {
public:
    // The cases' steps act as the person and look as the person does.
    using AppFixture::advance;
    using AppFixture::advanceCountingWakeUps;
    using AppFixture::app;
    using AppFixture::sim;
    using AppFixture::user;
    using SessionFixture::setTime;
    using SessionFixture::title;

protected:
    void SetUp() override {
        SessionFixture::SetUp();
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "6Appearance"));
    }

public:
    StatusMenu& status() const { return app().status(); }
    platform::ui::StatusBarButton& button() const { return *status().statusItem->button(); }
    // An hour's countdown, its first second gone.
    void startHour() {
        start(3600);
        advance(0.5);
    }
    // The title's options are usable once the time is shown.
    void startHourShowingTime() {
        ASSERT_TRUE(user().click(*status().pAppr_ShowTimeBar));
        startHour();
    }
};

struct AppearanceCase {
    const char* name;
    const char* key;
    std::function<void(AppearancePane&)> before;  // what the person set up earlier
    std::function<bool(AppearancePane&)> act;     // the click, choice or slide
    Value stored;
    std::function<void(AppearancePane&)> effect;  // what the person sees afterwards
    friend void PrintTo(const AppearanceCase& c, std::ostream* os) { *os << c.name; }
};

class AppearanceChoice : public AppearancePane, public ::testing::WithParamInterface<AppearanceCase> {};

TEST_P(AppearanceChoice, IsStoredAndShown) {
    const AppearanceCase& c = GetParam();
    if (c.before) {
        c.before(*this);
    }
    ASSERT_TRUE(c.act(*this));
    EXPECT_EQ(stored(c.key), c.stored);
    c.effect(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, AppearanceChoice,
    ::testing::Values(
        AppearanceCase{"TimeInTheBar", "Show Session Time In Status Bar",
                       [](AppearancePane& t) { t.startHour(); },
                       [](AppearancePane& t) { return t.user().click(*t.status().pAppr_ShowTimeBar); }, Value(1),
                       [](AppearancePane& t) { EXPECT_EQ(t.title(), " 01:00"); }},
        AppearanceCase{"SecondsTickEverySecond", "Show Seconds In Bar Time Remaining",
                       [](AppearancePane& t) { t.startHourShowingTime(); },
                       [](AppearancePane& t) { return t.user().click(*t.status().pAppr_StatusTitleInclSecs); },
                       Value(1), [](AppearancePane& t) { EXPECT_EQ(t.advanceCountingWakeUps(10), 10u); }},
        AppearanceCase{"UnitsForm", "Status Bar Session Time Format",
                       [](AppearancePane& t) { t.startHourShowingTime(); },
                       [](AppearancePane& t) { return t.user().choose(*t.status().pAppr_StatusTitleFormat, 1); },
                       Value(1),
                       [](AppearancePane& t) {
                           t.advance(1);
                           EXPECT_NE(t.title().find(t.sim().strings->localized("duration_abbrv_minutes_m")),
                                     std::string::npos)
                               << t.title();
                       }},
        AppearanceCase{"SmallTitle", "Status Bar Font Size",
                       [](AppearancePane& t) { t.startHourShowingTime(); },
                       [](AppearancePane& t) { return t.user().choose(*t.status().pAppr_statusTitleFontSz, 1); },
                       Value(1),
                       [](AppearancePane& t) {
                           t.advance(1);
                           const auto font = t.button().attributedTitle()->attributesAt(0).font;
                           ASSERT_TRUE(font);
                           EXPECT_EQ(font->size, 11.0);
                       }},
        AppearanceCase{"ClockOf24Hours", "Use 24 Hour Clock",
                       [](AppearancePane& t) {
                           t.setTime(1, 13, 0);
                           t.startHourShowingTime();
                       },
                       [](AppearancePane& t) { return t.user().click(*t.status().pAppr_Use24Clock); }, Value(1),
                       [](AppearancePane& t) {
                           t.advance(60);
                           EXPECT_NE(t.button().toolTip().find("14:00"), std::string::npos) << t.button().toolTip();
                       }},
        AppearanceCase{"DimmedWhileIdle", "Lower Icon Opacity", nullptr,
                       [](AppearancePane& t) { return t.user().click(*t.status().pAppr_LowIconOpac); }, Value(1),
                       [](AppearancePane& t) {
                           t.startHour();
                           EXPECT_FALSE(t.button().appearsDisabled());
                           t.app().killSession();
                           EXPECT_TRUE(t.button().appearsDisabled());
                       }},
        AppearanceCase{"NoDetailsInTheMenu", "Show Session Details In Menu", nullptr,
                       [](AppearancePane& t) { return t.user().click(*t.status().pAppr_ShowSessDetails); }, Value(0),
                       [](AppearancePane& t) {
                           t.startHour();
                           EXPECT_FALSE(t.status().statusMenu->itemWithTag(StatusMenuItemSessionDetails));
                       }},
        AppearanceCase{"PaddedPicture", "Manage Status Item Image Padding", nullptr,
                       [](AppearancePane& t) { return t.user().click(*t.status().pAppr_StatusItemPad); }, Value(1),
                       [](AppearancePane& t) {
                           const double picture = t.button().image() ? t.button().image()->size().width : 0.0;
                           EXPECT_DOUBLE_EQ(t.status().statusItem->length(), picture + 8.0);
                       }},
        AppearanceCase{"PaddingPixels", "Status Item Image Padding",
                       [](AppearancePane& t) { ASSERT_TRUE(t.user().click(*t.status().pAppr_StatusItemPad)); },
                       [](AppearancePane& t) { return t.user().slide(*t.status().pAppr_StatusItemPadSldr, 3.0); },
                       Value(3),
                       [](AppearancePane& t) {
                           const double picture = t.button().image() ? t.button().image()->size().width : 0.0;
                           EXPECT_DOUBLE_EQ(t.status().statusItem->length(), picture + 3.0);
                           EXPECT_EQ(t.status().pAppr_StatusItemPadSldrLbl->stringValue(), "3 pixels");
                       }},
        AppearanceCase{"IconStyle", "Icon Style", nullptr,
                       [](AppearancePane& t) { return t.user().choose(*t.status().pAppr_IconStyle, 4); }, Value(4),
                       [](AppearancePane& t) {
                           const auto chosen = t.status().pAppr_IconStyle->itemAtIndex(4);
                           for (const auto& row : t.status().statusIconsDict) {
                               if (row.item == chosen) {
                                   EXPECT_EQ(t.button().image(), row.inactiveImage);
                                   return;
                               }
                           }
                           ADD_FAILURE() << "no pictures for the chosen style";
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
