/*
 * Exercises the status item inside a session fixture. It covers how a countdown text is tidied and
 * styled into the button's title and the short compact title, and the item's length under padding.
 * It also covers the icon by session state and style, the status menu's session-details items, the
 * Dock icon policy, the menu's display-sleep box and the tooltip. Tests drive the app through its
 * settings, the simulated user and the simulated clock (start, advance), then read the button,
 * stored defaults, the log and held assertions. Order matters throughout: a setting is changed
 * first, then the call or event that redraws the item.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "features/general/GeneralPreferences.h"
#include "core/SessionStartCode.h"
#include "interface/status/CompactTitle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AttributedString.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/CustomImageSheet.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Slider.h"

namespace {

using platform::ui::ControlState::Off;
using platform::ui::ControlState::On;

// Builds a picture of the given size whose drawing does nothing; the tests tell pictures apart
// only by identity and size.
platform::Ref<platform::graphics::Image> itemPicture(double width, double height) {
    return platform::graphics::Image::make({width, height}, [](platform::graphics::Context&) { return true; });
}

class StatusItem : public SessionFixture {
protected:
    // Both helpers dereference without checking, so they need the status item and its button to
    // exist.
    platform::ui::StatusBarButton& button() const { return *app().status().statusItem->button(); }
    const platform::ui::AttributedString& styledTitle() const { return *button().attributedTitle(); }
};

// --- Title ----------------------------------------------------------------------------------

struct TitleCase {
    // One title case: the raw text, the titleFormat and titleFontSize settings written first, the
    // expected tidied title and the point size the styling should use.
    const char* name;
    const char* text;
    int64_t format;
    int64_t fontSize;
    const char* shown;
    double pointSize;
};

class StatusTitle : public StatusItem, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(StatusTitle, IsTidiedAndStyled) {
    const TitleCase& c = GetParam();
    app().status().titleFormat.set(c.format);
    app().status().titleFontSize.set(c.fontSize);
    app().status().applyStatusItemAttributedTitle(c.text);

    EXPECT_EQ(title(), c.shown);
    // Only the first character's attributes are read: every case has monospaced digits, and only
    // fontSize 1, the 11-point case, lowers the baseline by one point.
    const auto attributes = styledTitle().attributesAt(0);
    ASSERT_TRUE(attributes.font);
    EXPECT_TRUE(attributes.font->monospacedDigits);
    EXPECT_EQ(attributes.font->size, c.pointSize);
    EXPECT_EQ(attributes.baselineOffset.value_or(0.0), c.fontSize == 1 ? -1.0 : 0.0);
}

// Font sizes 0, 1 and 2 give 14, 11 and 0 points; in format 0 the text ' 00: 5' keeps one zero of
// its hours part, giving ' 0: 5'.
INSTANTIATE_TEST_SUITE_P(
    Texts, StatusTitle,
    ::testing::Values(TitleCase{"Digits", " 01:05", 0, 0, " 01:05", 14.0},
                      TitleCase{"ZeroHoursPartGoes", " 00: 5", 0, 0, " 0: 5", 14.0},
                      // The zero-minutes part becomes one blank, beside the blank before the seconds.
                      TitleCase{"ZeroMinutesBetweenHoursAndSecondsGo", " 1h 00m 05s", 1, 1, " 1h  05s", 11.0},
                      TitleCase{"ZeroMinutesStayWithoutSeconds", " 1h 00m", 1, 2, " 1h 00m", 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The same ' 00: 5' that a timed session shortens to ' 0: 5' is kept whole once the session is
// clock-based.
TEST_F(StatusItem, ClockSessionKeepsItsZeroHoursPart) {
    session().setClockBased(true);
    app().status().applyStatusItemAttributedTitle(" 00: 5");
    EXPECT_EQ(title(), " 00: 5");
}

// --- The compact title, for a panel that draws it into the item's itemPicture ------------------

// A timed session's time left in three or four characters, changing when the
// title does; any other title as it is; nothing while the title shows nothing.
TEST_F(StatusItem, TheCompactTitleIsTheTimeLeftInAFewCharacters) {
    app().status().showTime.set(true);
    // Worked cases: 900 s less 61 leaves 839 s, 13 whole minutes, shown '13'; 90 s less 50 is 40
    // s, shown '40s'; 3900 s is '1:05'; 43200 s is '12h'; with seconds, 900 less 30 gives '14:30',
    // and in format 1 it gives '14m30'.
    const struct {
        int64_t duration;
        double after;
        bool seconds;
        int64_t format;
        const char* compact;
    } cases[] = {{900, 0, false, 0, "15"},       {900, 61, false, 0, "13"},    {3900, 0, false, 0, "1:05"},
                 {43200, 0, false, 0, "12h"},    {90, 50, false, 0, "40s"},    {SessionStartIndefinite, 0, false, 0, "\u221E"},
                 // The Appearance pane's seconds and units, as far as a few characters carry them.
                 {900, 30, true, 0, "14:30"},    {90, 50, true, 0, "0:40"},    {3900, 0, true, 0, "1:05"},
                 {900, 30, false, 1, "14m"},     {3900, 0, false, 1, "1h05"},  {900, 30, true, 1, "14m30"},
                 {90, 50, true, 1, "40s"},       {43200, 0, true, 1, "12h"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << (c.seconds ? " with seconds" : "") << " format " << c.format);
        app().status().showSeconds.set(c.seconds);
        app().status().titleFormat.set(c.format);
        start(c.duration);
        ASSERT_TRUE(active());
        advance(c.after);
        EXPECT_EQ(app().status().compactTitle(), c.compact) << "while the title is " << title();
        // Ending the session must blank the compact title even though showTime is still on.
        app().sessions().killSession();
        EXPECT_EQ(app().status().compactTitle(), "");
    }
    // With showTime off, even a running session leaves the compact title empty.
    app().status().showTime.set(false);
    start(900);
    EXPECT_EQ(app().status().compactTitle(), "");
}

// --- Length and padding ---------------------------------------------------------------------------

TEST_F(StatusItem, PaddingFixesTheLengthAroundTheImage) {
    // A 15-point-wide picture: the padded length is the picture's width plus the slider's pixels.
    button().setImage(itemPicture(15, 15));
    app().status().managePadding.set(true);
    platform::ui::Slider& slider = *app().status().pAppr_StatusItemPadSldr;
    // Tick-only snapping is off so the slider can hold 1.9, which counts as 1 pixel: 15 + 1 = 16
    // and the singular label.
    slider.setAllowsTickMarkValuesOnly(false);
    slider.setEnabled(true);
    ASSERT_TRUE(user().slide(slider, 1.9));
    // The text passed in is not shown while padding manages the length; the title stays empty.
    app().status().updateStatusItemTitle("ignored");
    EXPECT_DOUBLE_EQ(app().status().statusItem->length(), 16.0);
    EXPECT_EQ(title(), "");
    EXPECT_EQ(app().status().pAppr_StatusItemPadSldrLbl->stringValue(), "1 pixel");

    ASSERT_TRUE(user().slide(slider, 2.0));
    // At 2.0 the length is 15 + 2 = 17 and the label turns plural.
    app().status().setStatusBarItemLength(&app());
    EXPECT_DOUBLE_EQ(app().status().statusItem->length(), 17.0);
    EXPECT_EQ(app().status().pAppr_StatusItemPadSldrLbl->stringValue(), "2 pixels");

    // Once the time is shown the item goes back to variable length and shows the text.
    app().status().showTime.set(true);
    app().status().updateStatusItemTitle(" 00:05");
    EXPECT_EQ(app().status().statusItem->length(), platform::ui::StatusItem::VariableLength);
    EXPECT_EQ(title(), " 00:05");
}

// Padding on, then the time shown by anyone: the padding box is unticked and
// off, its slider off and its label gone.
TEST_F(StatusItem, PaddingCheckboxGivesWayToTheTimeTitle) {
    app().status().managePadding.set(true);
    // With padding on, the slider starts enabled, so the disabling checked below comes from
    // turning the time on.
    ASSERT_TRUE(app().status().pAppr_StatusItemPadSldr->isEnabled());
    app().status().showTime.set(true);
    EXPECT_EQ(app().status().pAppr_StatusItemPad->state(), Off);
    EXPECT_FALSE(app().status().pAppr_StatusItemPad->isEnabled());
    EXPECT_FALSE(app().status().pAppr_StatusItemPadSldr->isEnabled());
    EXPECT_TRUE(app().status().pAppr_StatusItemPadSldrLbl->isHidden());
}

TEST_F(StatusItem, FontSizeAndPaddingControlsChangeTheShownItemAtOnce) {
    // Preferences is opened on its Appearance pane, so the font-size popup and the padding slider
    // are used as a user would use them.
    app().windows().showPreferencesWindow();
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "6Appearance"));
    app().status().showTime.set(true);
    start(600);
    advance(1);
    ASSERT_FALSE(title().empty());
    const std::string shown = title();
    // Popup indexes 1, 0 and 2 give 11, 14 and 0 points; each change restyles the shown title
    // while its text stays the same.
    for (const auto& [index, points] : {std::pair{1, 11.0}, std::pair{0, 14.0}, std::pair{2, 0.0}}) {
        ASSERT_TRUE(user().choose(*app().status().pAppr_statusTitleFontSz, index));
        ASSERT_TRUE(styledTitle().attributesAt(0).font);
        EXPECT_EQ(styledTitle().attributesAt(0).font->size, points) << "without waiting for the next tick";
        EXPECT_EQ(title(), shown);
    }

    // Padding: each step of a drag moves the label and the item's length.
    app().sessions().killSession();
    app().status().showTime.set(false);
    button().setImage(itemPicture(15, 15));
    app().status().managePadding.set(true);
    app().status().pAppr_StatusItemPadSldr->setEnabled(true);
    for (const double step : {3.0, 4.0, 1.0}) {
        ASSERT_TRUE(user().slide(*app().status().pAppr_StatusItemPadSldr, step));
        // The length is 15 + step, and the label is '1 pixel' at 1 but '3 pixels' and '4 pixels'
        // otherwise.
        EXPECT_DOUBLE_EQ(app().status().statusItem->length(), 15.0 + step);
        EXPECT_EQ(app().status().pAppr_StatusItemPadSldrLbl->stringValue(),
                  std::to_string(static_cast<int>(step)) + (step < 2 ? " pixel" : " pixels"));
    }
}

// --- Icon -------------------------------------------------------------------------------------

TEST_F(StatusItem, IconFollowsTheSessionStateAndDimsWhileIdle) {
    // Two pictures told apart by width, so the checks can see which one the button holds.
    const auto idle = itemPicture(15, 15);
    const auto busy = itemPicture(20, 15);
    app().status().iconStyle.set(2);
    app().status().statusIconsDict.clear();
    // The list is cleared first, so style 2 is the only one with a row: idle and busy pictures,
    // plus the style's menu item.
    app().status().statusIconsDict.push_back(IconStyleEntry{app().status().pAppr_IconStyle->itemAtIndex(2), idle, busy, "2"});
    app().status().lowerIconOpacity.set(true);

    // Idle: the idle picture is both image and alternate image and is marked as a template, and
    // the button looks disabled because lowerIconOpacity is on.
    app().status().updateStatusIcon(&app());
    EXPECT_EQ(button().image(), idle);
    EXPECT_EQ(button().alternateImage(), idle);
    EXPECT_TRUE(idle->isTemplate());
    EXPECT_TRUE(button().appearsDisabled());

    // Starting a session swaps in the busy picture and lifts the dimming without a further
    // updateStatusIcon call.
    start(SessionStartIndefinite);
    EXPECT_EQ(button().image(), busy);
    EXPECT_FALSE(button().appearsDisabled());

    app().status().iconStyle.set(0);  // a style without a row: no itemPicture
    app().status().updateStatusIcon(&app());
    EXPECT_EQ(button().image(), nullptr);
}

TEST_F(StatusItem, CustomImagesAreScaledAndMissingOnesFallBackToTheFirstStyle) {
    // The custom style is found by its tag, 99, and the popup must have it.
    const int64_t customStyle = app().status().pAppr_IconStyle->indexOfItemWithTag(99);
    ASSERT_GE(customStyle, 0);
    app().customImageSheet().inactiveWell->setImage(itemPicture(64, 32));
    app().customImageSheet().activeWell->setImage(itemPicture(32, 32));
    // The 64×32 idle picture is shown at 32×16, keeping its 2:1 shape.
    app().status().iconStyle.set(customStyle);  // drawn as the setting changes
    ASSERT_TRUE(button().image());
    EXPECT_DOUBLE_EQ(button().image()->size().width, 32.0);
    EXPECT_DOUBLE_EQ(button().image()->size().height, 16.0);

    // With the active picture gone, the custom style can't be drawn: the log names it, the popup
    // goes back to index 0 and the stored 'Icon Style' becomes 0 too.
    app().customImageSheet().activeWell->setImage(nullptr);
    app().status().updateStatusIcon(&app());
    EXPECT_TRUE(logged("Custom status icon image data is missing or corrupted, using default icon"));
    EXPECT_EQ(app().status().pAppr_IconStyle->indexOfSelectedItem(), 0);
    EXPECT_EQ(stored("Icon Style"), platform::Value(int64_t{0}));
}

TEST_F(StatusItem, ChoosingTheCustomStyleAsksForPicturesAndLeavesTheIcon) {
    const auto idle = itemPicture(15, 15);
    app().status().statusIconsDict.clear();
    app().status().statusIconsDict.push_back(IconStyleEntry{app().status().pAppr_IconStyle->itemAtIndex(0), idle, idle, "0"});
    app().status().updateStatusIcon(&app());
    // Choosing tag 99 attaches the custom-image sheet to the Preferences window, and the icon
    // stays the idle picture drawn just before.
    ASSERT_TRUE(user().chooseTag(*app().status().pAppr_IconStyle, 99));
    EXPECT_EQ(app().prefs().prefsWindow->attachedSheet(), app().customImageSheet().sheet);
    EXPECT_EQ(button().image(), idle);
}

// --- Session details ----------------------------------------------------------------------------

TEST_F(StatusItem, SessionDetailsAreInsertedOnceAndOnlyWhenWanted) {
    // Calling the insertion twice adds two items, not four, and they lead the menu, tag -98 first
    // and -999 second; with showDetails off the same call takes them out.
    const size_t items = app().status().statusMenu->numberOfItems();
    app().status().addCurrentSessionDetails();
    app().status().addCurrentSessionDetails();
    EXPECT_EQ(app().status().statusMenu->numberOfItems(), items + 2);
    EXPECT_EQ(app().status().statusMenu->itemAtIndex(0)->tag(), -98);
    EXPECT_EQ(app().status().statusMenu->itemAtIndex(1)->tag(), -999);

    app().status().showDetails.set(false);
    app().status().addCurrentSessionDetails();
    EXPECT_EQ(app().status().statusMenu->numberOfItems(), items);
}

// --- Dock icon ------------------------------------------------------------------------------------

TEST_F(StatusItem, DockIconFollowsTheCheckboxWhileTheWindowsAreHidden) {
    // 0 keeps the Dock icon with the Regular policy, and 1 hides it with the Accessory policy.
    app().general().hideDockIcon.set(0);
    EXPECT_EQ(sim().application->activationPolicy(), platform::ui::ActivationPolicy::Regular);
    app().general().hideDockIcon.set(1);
    EXPECT_EQ(sim().application->activationPolicy(), platform::ui::ActivationPolicy::Accessory);

    // An open window brings the Dock icon, whatever the checkbox says.
    app().prefs().prefsWindow->makeKeyAndOrderFront();
    EXPECT_EQ(sim().application->activationPolicy(), platform::ui::ActivationPolicy::Regular);
    app().general().hideDockIcon.set(0);
    EXPECT_EQ(app().prefs().prefsWindow->level(), platform::ui::WindowLevel::Normal);
    app().general().hideDockIcon.set(1);
    EXPECT_EQ(sim().application->activationPolicy(), platform::ui::ActivationPolicy::Regular);

    // A window that stops being key saves, then applies the rule 0.1 s later.
    app().prefs().prefsWindow->orderOut();
    // windowWillClose is called by hand with a resign-key notice after orderOut, so no window is
    // open when the delayed rule runs.
    app().windows().windowWillClose(platform::Notification{"WindowDidResignKey", app().prefs().prefsWindow.get(), {}});
    EXPECT_EQ(stored("Hide Dock Icon"), platform::Value(int64_t{1}));
    EXPECT_EQ(sim().application->activationPolicy(), platform::ui::ActivationPolicy::Regular);
    advance(0.1);
    EXPECT_EQ(sim().application->activationPolicy(), platform::ui::ActivationPolicy::Accessory);
}

TEST_F(StatusItem, OlderSystemsFloatTheWindowsWithoutDockIcon) {
    // Both the Preferences and the About window float; setting 0 returns Preferences to the normal
    // level.
    sim().application->setSystemVersion({10, 14, 6});
    // Hidden by default: the setting follows a change only.
    app().general().hideDockIcon.set(0);
    app().general().hideDockIcon.set(1);
    EXPECT_EQ(app().prefs().prefsWindow->level(), platform::ui::WindowLevel::Floating);
    EXPECT_EQ(app().about().window->level(), platform::ui::WindowLevel::Floating);
    app().general().hideDockIcon.set(0);
    EXPECT_EQ(app().prefs().prefsWindow->level(), platform::ui::WindowLevel::Normal);
}

// --- The menu's display-sleep checkbox ------------------------------------------------------------

TEST_F(StatusItem, MenuDisplaySleepCheckboxChangesTheSessionsOwnAssertion) {
    // With the box ticked, an indefinite session ends up holding only its system assertion; a
    // second call with the box unchanged finds nothing to release and only logs.
    start(SessionStartIndefinite);
    setChecked(app().status().csMenu_AllowDispSleep, true);
    app().status().enableDisableDisplaySleepFromMenu(&app());
    EXPECT_EQ(held(), (std::vector<std::string>{kSingleSystem}));
    app().status().enableDisableDisplaySleepFromMenu(&app());
    EXPECT_TRUE(logged("Display is already allowed to sleep. Not sure what happened here."));

    app().sessions().killSession();
    // A Trigger session with the box unticked has no display assertion yet, so the call creates
    // one and sets the override flag, leaving both trigger assertions held.
    startTrigger(true);
    setChecked(app().status().csMenu_AllowDispSleep, false);
    app().status().enableDisableDisplaySleepFromMenu(&app());
    EXPECT_EQ(held(), (std::vector<std::string>{kTriggerSystem, kTriggerDisplay}));
    EXPECT_TRUE(app().sessions().trggr_Override_DispSleep);
    EXPECT_TRUE(logged("Display should NOT be allowed to sleep, but currently there is NO assertion to keep it "
                       "awake. Creating assertion..."));
}

// --- Tooltip ----------------------------------------------------------------------------------

// The tooltip says only what holds until the title changes again, however
// seldom that is: a session started from the status menu, looked at a minute
// and a half later.
struct TooltipCase {
    const char* name;
    int64_t tag;          // of the status menu's item
    bool endsAtAnHour;    // else it has no end of its own
};

class StatusTooltip : public StatusItem, public ::testing::WithParamInterface<TooltipCase> {};

TEST_P(StatusTooltip, SaysWhatStaysTrueBetweenTicks) {
    const TooltipCase& c = GetParam();
    // A 24-hour clock makes the expected end time read as HH:mm.
    app().status().use24HourClock.set(true);
    const platform::Date started = sim().clock->now();
    // The session starts from the menu item whose tag is the case's duration, or the indefinite
    // code.
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, c.tag));
    ASSERT_TRUE(active());
    const std::string expected =
        c.endsAtAnHour ? "Session ends at " + sim().calendar->format(started + 3600.0, "HH:mm") : "No end time";
    EXPECT_EQ(button().toolTip(), expected);
    // Ninety seconds on, the tooltip must read exactly as before.
    advance(90);
    EXPECT_EQ(button().toolTip(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sessions, StatusTooltip,
                         ::testing::Values(TooltipCase{"AnHour", 3600, true},
                                           TooltipCase{"Indefinitely", SessionStartIndefinite, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
