// The Appearance pane as a person uses it: each control clicked, chosen or
// slid is stored under its key, and the status item or its menu shows the
// choice. A change written to the store by anyone else reaches the same
// reactions and the controls that depend on it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "features/general/GeneralPreferences.h"
#include "core/StatusMenuItemTag.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/StatusItem.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/SessionControl.h"
#include "interface/CustomImageSheet.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Menu.h"

namespace {

using platform::Value;

// Opens the Preferences window on the Appearance pane before each case, and makes the fixture
// helpers public so the case lambdas can call them.
class AppearancePane : public SessionFixture {
public:
    // The cases' steps act as the person and look as the person does.
    using AppFixture::advance;
    using AppFixture::advanceCountingWakeUps;
    using AppFixture::app;
    using AppFixture::logCount;
    using AppFixture::sim;
    using AppFixture::store;
    using AppFixture::stored;
    using AppFixture::user;
    using SessionFixture::active;
    using SessionFixture::setTime;
    using SessionFixture::title;

protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // Clicking the toolbar item named "6Appearance" selects the pane, and the setup fails the
        // case if that click does not succeed.
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "6Appearance"));
    }

public:
    // Both accessors reach into the running app; button() dereferences the status item's button,
    // so the status item must already exist.
    StatusMenu& status() const { return app().status(); }
    platform::ui::StatusBarButton& button() const { return *status().statusItem->button(); }
    // An hour's countdown, its first second gone.
    void startHour() {
        // Advancing half a second lets the started session's timers run before the case acts.
        start(3600);
        advance(0.5);
    }
    // The title's options are usable once the time is shown.
    void startHourShowingTime() {
        // Turns on the time display before the hour starts, so the session begins with the title
        // already enabled.
        ASSERT_TRUE(user().click(*status().pAppr_ShowTimeBar));
        startHour();
    }
    // The title's options as the person finds them.
    void expectTitleOptionsUsable(bool usable) const {
        // These four controls matter only while the time is shown in the bar, so they are enabled
        // and disabled together.
        EXPECT_EQ(status().pAppr_StatusTitleFormat->isEnabled(), usable);
        EXPECT_EQ(status().pAppr_statusTitleFontSz->isEnabled(), usable);
        EXPECT_EQ(status().pAppr_Use24Clock->isEnabled(), usable);
        EXPECT_EQ(status().pAppr_StatusTitleInclSecs->isEnabled(), usable);
    }
    // Width of the status button's picture, or 0 when it has none; the item's expected length is
    // measured from this base.
    double pictureWidth() const { return button().image() ? button().image()->size().width : 0.0; }
    // The idle picture of the style at the pop-up's position.
    platform::Ref<platform::graphics::Image> pictureOfStyle(int64_t position) const {
        // Matches the pop-up item at this position against the statusIconsDict rows by identity
        // and returns that row's idle picture. With no matching row it records a failure and
        // returns null, so the comparison that follows fails as well.
        const auto item = status().pAppr_IconStyle->itemAtIndex(position);
        for (const auto& row : status().statusIconsDict) {
            if (row.item == item) return row.inactiveImage;
        }
        ADD_FAILURE() << "no pictures for the style at " << position;
        return nullptr;
    }
};

// One row of the parameterised suite: an optional setup, the person's action, the value the key
// must hold afterwards, and the visible effect to check.
struct AppearanceCase {
    const char* name;
    const char* key;
    std::function<void(AppearancePane&)> before;  // what the person set up earlier
    std::function<bool(AppearancePane&)> act;     // the click, choice or slide
    // The value the store must hold under key once act has run.
    Value stored;
    std::function<void(AppearancePane&)> effect;  // what the person sees afterwards
    // Lets gtest print a case by its name in failure messages.
    friend void PrintTo(const AppearanceCase& c, std::ostream* os) { *os << c.name; }
};

class AppearanceChoice : public AppearancePane, public ::testing::WithParamInterface<AppearanceCase> {};

TEST_P(AppearanceChoice, IsStoredAndShown) {
    const AppearanceCase& c = GetParam();
    // before is null for cases that need no setup.
    if (c.before) {
        c.before(*this);
    }
    // act returns false when the scripted user could not operate the control, and that stops the
    // case before the store is checked.
    ASSERT_TRUE(c.act(*this));
    EXPECT_EQ(stored(c.key), c.stored);
    c.effect(*this);
}

// The last lambda turns each case's name into the test's name. The stored value is 1 for a
// checkbox turned on and 0 for one turned off; for the pop-ups and the slider it is the chosen
// index or value.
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
                           // One more second lets the title be redrawn in the new form, which must
                           // then contain the localised minutes abbreviation.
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
                           // After a second's advance, the title's first character carries an
                           // 11-point font for the chosen size.
                           t.advance(1);
                           const auto font = t.button().attributedTitle()->attributesAt(0).font;
                           ASSERT_TRUE(font);
                           EXPECT_EQ(font->size, 11.0);
                       }},
        AppearanceCase{"ClockOf24Hours", "Use 24 Hour Clock",
                       [](AppearancePane& t) {
                           // The clock is set before an hour's session starts; after the switch,
                           // and a minute's advance, the tooltip must contain 14:00 in 24-hour
                           // form.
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
                           // The session starts only after the choice: the button looks enabled
                           // while the session runs and disabled once killSession ends it.
                           t.startHour();
                           EXPECT_FALSE(t.button().appearsDisabled());
                           t.app().sessions().killSession();
                           EXPECT_TRUE(t.button().appearsDisabled());
                       }},
        AppearanceCase{"NoDetailsInTheMenu", "Show Session Details In Menu", nullptr,
                       [](AppearancePane& t) { return t.user().click(*t.status().pAppr_ShowSessDetails); }, Value(0),
                       [](AppearancePane& t) {
                           // The item is looked for while a session runs; with the setting off,
                           // itemWithTag must find nothing.
                           t.startHour();
                           EXPECT_FALSE(t.status().statusMenu->itemWithTag(StatusMenuItemSessionDetails));
                       }},
        AppearanceCase{"PaddedPicture", "Manage Status Item Image Padding", nullptr,
                       [](AppearancePane& t) { return t.user().click(*t.status().pAppr_StatusItemPad); }, Value(1),
                       [](AppearancePane& t) {
                           // With padding managed and the slider untouched, the item's length is
                           // the picture's width plus 8.
                           const double picture = t.button().image() ? t.button().image()->size().width : 0.0;
                           EXPECT_DOUBLE_EQ(t.status().statusItem->length(), picture + 8.0);
                       }},
        AppearanceCase{"PaddingPixels", "Status Item Image Padding",
                       [](AppearancePane& t) { ASSERT_TRUE(t.user().click(*t.status().pAppr_StatusItemPad)); },
                       [](AppearancePane& t) { return t.user().slide(*t.status().pAppr_StatusItemPadSldr, 3.0); },
                       Value(3),
                       [](AppearancePane& t) {
                           // Sliding to 3 sets 3 points of padding and relabels the slider "3
                           // pixels"; the before step turns padding on first, because the slider
                           // stays disabled while padding is off.
                           const double picture = t.button().image() ? t.button().image()->size().width : 0.0;
                           EXPECT_DOUBLE_EQ(t.status().statusItem->length(), picture + 3.0);
                           EXPECT_EQ(t.status().pAppr_StatusItemPadSldrLbl->stringValue(), "3 pixels");
                       }},
        AppearanceCase{"IconStyle", "Icon Style", nullptr,
                       [](AppearancePane& t) { return t.user().choose(*t.status().pAppr_IconStyle, 4); }, Value(4),
                       [](AppearancePane& t) { EXPECT_EQ(t.button().image(), t.pictureOfStyle(4)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Changes made elsewhere ------------------------------------------------------------------------

// A script or another program writes the store, not the control (the program's
// own changes set the setting, which writes the store the same way): the pane
// shows it, the controls that depend on it follow, and the status item shows it.
struct ElsewhereCase {
    const char* name;
    const char* key;
    // Stored as an integer Value under key.
    int64_t written;
    // Optional setup that runs before the write; null when none is needed.
    std::function<void(AppearancePane&)> before;
    std::function<void(AppearancePane&)> effect;
    friend void PrintTo(const ElsewhereCase& c, std::ostream* os) { *os << c.name; }
};

class ChangedElsewhere : public AppearancePane, public ::testing::WithParamInterface<ElsewhereCase> {};

// Writes the store directly without touching any control, then checks that the pane, the dependent
// controls and the item all react.
TEST_P(ChangedElsewhere, ReachesTheItemAndThePane) {
    const ElsewhereCase& c = GetParam();
    if (c.before) {
        c.before(*this);
    }
    store(c.key, Value(c.written));
    c.effect(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ChangedElsewhere,
    ::testing::Values(
        ElsewhereCase{"TimeShownTakesThePaddingAway", "Show Session Time In Status Bar", 1,
                      [](AppearancePane& t) {
                          // Padding is on before the time is shown; showing the time must then
                          // write 0 for padding, turn its checkbox off, disable the slider and
                          // hide the slider's label.
                          t.store("Manage Status Item Image Padding", 1);
                          t.startHour();
                      },
                      [](AppearancePane& t) {
                          EXPECT_EQ(t.status().pAppr_ShowTimeBar->state(), platform::ui::ControlState::On);
                          EXPECT_EQ(t.title(), " 01:00");
                          t.expectTitleOptionsUsable(true);
                          EXPECT_FALSE(t.status().pAppr_StatusItemPad->isEnabled());
                          EXPECT_EQ(t.status().pAppr_StatusItemPad->state(), platform::ui::ControlState::Off);
                          EXPECT_FALSE(t.status().pAppr_StatusItemPadSldr->isEnabled());
                          EXPECT_TRUE(t.status().pAppr_StatusItemPadSldrLbl->isHidden());
                          EXPECT_EQ(t.stored("Manage Status Item Image Padding"), Value(0));
                      }},
        ElsewhereCase{"TimeHiddenGivesThePaddingBack", "Show Session Time In Status Bar", 0,
                      [](AppearancePane& t) {
                          t.store("Show Session Time In Status Bar", 1);
                          // Runs the app's preference reaction after the direct write, so the
                          // shown-time state is in force before the case writes 0.
                          t.app().preferences().reactToPrefsChange(&t.app());
                          t.startHour();
                      },
                      [](AppearancePane& t) {
                          EXPECT_EQ(t.title(), "");
                          t.expectTitleOptionsUsable(false);
                          EXPECT_TRUE(t.status().pAppr_StatusItemPad->isEnabled());
                          EXPECT_FALSE(t.status().pAppr_StatusItemPadSldrLbl->isHidden());
                          EXPECT_FALSE(t.status().pAppr_StatusItemPadSldr->isEnabled()) << "padding is still off";
                      }},
        ElsewhereCase{"PaddingOnFreesItsSlider", "Manage Status Item Image Padding", 1, nullptr,
                      [](AppearancePane& t) {
                          EXPECT_EQ(t.status().pAppr_StatusItemPad->state(), platform::ui::ControlState::On);
                          EXPECT_TRUE(t.status().pAppr_StatusItemPadSldr->isEnabled());
                          // Padding turned on elsewhere gives the same 8 points a click gives.
                          EXPECT_DOUBLE_EQ(t.status().statusItem->length(), t.pictureWidth() + 8.0);
                      }},
        ElsewhereCase{"SecondsTickEverySecond", "Show Seconds In Bar Time Remaining", 1,
                      [](AppearancePane& t) {
                          // Once the time is in the bar, seconds written elsewhere must make the
                          // next ten seconds wake the app ten times.
                          t.store("Show Session Time In Status Bar", 1);
                          t.startHour();
                          t.advance(2);  // the title's next change is a minute away
                      },
                      [](AppearancePane& t) { EXPECT_EQ(t.advanceCountingWakeUps(10), 10u); }},
        ElsewhereCase{"IconStyle", "Icon Style", 4, nullptr,
                      [](AppearancePane& t) {
                          // The pop-up follows the stored position, and the button takes that
                          // style's idle picture.
                          EXPECT_EQ(t.status().pAppr_IconStyle->indexOfSelectedItem(), 4);
                          EXPECT_EQ(t.button().image(), t.pictureOfStyle(4));
                      }},
        ElsewhereCase{"CustomStyleWithoutPicturesTakesTheFirst", "Icon Style", 19, nullptr,
                      [](AppearancePane& t) {
                          // 19 is the custom item's index. With no stored custom pictures, the app
                          // logs once and falls back to position 0, and it opens no sheet because
                          // no person made the choice.
                          EXPECT_EQ(t.logCount("Custom status icon image data is missing or corrupted, using default icon"),
                                    1u);
                          EXPECT_EQ(t.status().pAppr_IconStyle->indexOfSelectedItem(), 0);
                          EXPECT_EQ(t.button().image(), t.pictureOfStyle(0));
                          EXPECT_EQ(t.app().prefs().prefsWindow->attachedSheet(), nullptr) << "nobody to ask";
                      }},
        ElsewhereCase{"SmallTitle", "Status Bar Font Size", 1,
                      [](AppearancePane& t) {
                          t.store("Show Session Time In Status Bar", 1);
                          t.startHour();
                      },
                      [](AppearancePane& t) {
                          // The pop-up follows the stored 1, and the title's font changes to 11
                          // points.
                          EXPECT_EQ(t.status().pAppr_statusTitleFontSz->indexOfSelectedItem(), 1);
                          const auto font = t.button().attributedTitle()->attributesAt(0).font;
                          ASSERT_TRUE(font);
                          EXPECT_EQ(font->size, 11.0) << "without waiting for the next tick";
                      }},
        ElsewhereCase{"PaddingPixels", "Status Item Image Padding", 3,
                      [](AppearancePane& t) { t.store("Manage Status Item Image Padding", 1); },
                      [](AppearancePane& t) {
                          // The slider, the item's length and the label all follow the stored 3.
                          EXPECT_EQ(t.status().pAppr_StatusItemPadSldr->integerValue(), 3);
                          EXPECT_DOUBLE_EQ(t.status().statusItem->length(), t.pictureWidth() + 3.0);
                          EXPECT_EQ(t.status().pAppr_StatusItemPadSldrLbl->stringValue(), "3 pixels");
                      }},
        ElsewhereCase{"ClickTogglesTheSession", "Status Item Click", 1, nullptr,
                      [](AppearancePane& t) {
                          // Status Item Click is a General-pane control. Storing 1 stops a click
                          // from opening the menu, and a click on the item then starts a session.
                          EXPECT_EQ(t.app().general().controls.statusItemClick->indexOfSelectedItem(), 1);
                          EXPECT_FALSE(t.status().statusItem->opensMenuOnClick());
                          ASSERT_TRUE(t.user().clickStatusItem(*t.status().statusItem));
                          EXPECT_TRUE(t.active());
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// A person's change redraws the item once, as the setting changes, not again
// for the control's action.
TEST_F(AppearancePane, APersonsChangeRedrawsTheItemOnce) {
    // The two time cases click the same checkbox, so the second case shows the time and the third
    // hides it again.
    const struct {
        const char* what;
        std::function<bool()> change;
    } cases[] = {
        {"style", [&] { return user().choose(*status().pAppr_IconStyle, 4); }},
        {"time shown", [&] { return user().click(*status().pAppr_ShowTimeBar); }},
        {"time hidden", [&] { return user().click(*status().pAppr_ShowTimeBar); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // watchRuns restarts the count for each change, so runs reports only the calls made by
        // that change.
        watchRuns();
        ASSERT_TRUE(c.change());
        EXPECT_EQ(runs("updateStatusIcon"), 1u);
    }
    // The style chosen first stays through both time changes.
    EXPECT_EQ(button().image(), pictureOfStyle(4));
}

// The custom style chosen by a person asks for its pictures and leaves the
// icon until they come.
TEST_F(AppearancePane, TheCustomStyleAsksForItsPicturesFirst) {
    // A non-custom style is chosen first so the test can see that the icon stays on it.
    ASSERT_TRUE(user().choose(*status().pAppr_IconStyle, 4));
    app().prefs().prefsWindow->makeKeyAndOrderFront();
    // The Preferences window is brought forward so the sheet has a window to attach to; the custom
    // item is picked by its tag, 99.
    ASSERT_TRUE(user().chooseTag(*status().pAppr_IconStyle, 99));
    EXPECT_EQ(app().prefs().prefsWindow->attachedSheet(), app().customImageSheet().sheet);
    EXPECT_EQ(button().image(), pictureOfStyle(4));
    // The store already holds 19, the custom item's index, while the icon waits for its pictures.
    EXPECT_EQ(stored("Icon Style"), Value(19));
}

}  // namespace
