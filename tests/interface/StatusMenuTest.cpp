/*
 * Drives the status menu through the simulated user. It covers what a click on the status item
 * does under each 'Status Item Click' setting and modifier, bringing the program forward and
 * handing the front back, and placing the menu across two screens. It also covers asking before a
 * Trigger session ends, which keys and hotkey hints the menu shows, and which session items it
 * holds. The rest checks the text, styling, size and re-measuring of the session details, the
 * screen-saver delay labels, and what pending runs do after the controller ends. The fixture's
 * clickItem and openMenu wait out the menu's opening delay, and detailLines splits the details
 * view's text. Most tests open the menu, check it, then close it before the next step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "core/KorvSession.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/screen_saver/ScreenSaver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SimDesktopKeptShortcuts.h"
#include "platform/sim/SimShortcutSource.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/PanelTitlePlacement.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMeasurer.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/ui/Menu.h"
#include "platform/ui/RunningApplication.h"

namespace {

namespace ui = platform::ui;
using ui::ControlState::Off;
using ui::ControlState::On;

class StatusMenu : public SessionFixture {
protected:
    ui::Menu& menu() const { return *app().status().statusMenu; }
    ui::StatusBarButton& button() const { return *app().status().statusItem->button(); }
    // True only while the tracked open menu is this status menu.
    bool menuIsOpen() const { return sim().application->menuTracking().openMenu() == app().status().statusMenu; }
    bool has(int64_t tag) const { return menu().itemWithTag(tag) != nullptr; }

    // A click on the status item, then the time the menu takes to open.
    void clickItem(ui::MouseButton mouse = ui::MouseButton::Left, uint64_t modifiers = 0) {
        ASSERT_TRUE(user().clickStatusItem(*app().status().statusItem, mouse, modifiers));
        // 0.06 s covers the 0.01 s opening delay plus the extra 0.05 s used on a secondary screen,
        // so one call serves either case.
        advance(0.06);
    }
    void openMenu() {
        // Setting 0 makes a plain left click open the menu.
        app().general().statusItemClick.set(0);
        clickItem();
        ASSERT_TRUE(menuIsOpen());
    }
    std::string details() const { return app().status().currentSessionMI_Title->stringValue(); }
    // The two detail lines below the title.
    std::vector<std::string> detailLines() const {
        std::vector<std::string> lines;
        std::string text = details();
        // Each line starts after a newline and four spaces: at + 5 skips those five characters,
        // and the line runs to the next newline. 'Current session\n    A\n    B' yields {'A',
        // 'B'}; the title line is never included.
        for (size_t at = text.find("\n    "); at != std::string::npos; at = text.find("\n    ")) {
            text = text.substr(at + 5);
            lines.push_back(text.substr(0, text.find('\n')));
        }
        return lines;
    }
};

// --- Clicks ------------------------------------------------------------------------------------

struct ClickCase {
    const char* name;
    int64_t setting;  // "Status Item Click"
    ui::MouseButton mouse;
    uint64_t modifiers;
    bool opensMenu;
};

class StatusItemClicks : public StatusMenu, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(StatusItemClicks, OpenTheMenuOrToggleASession) {
    const ClickCase& c = GetParam();
    app().general().statusItemClick.set(c.setting);
    // A click either opens the menu and starts nothing, or starts a session without opening it.
    clickItem(c.mouse, c.modifiers);
    EXPECT_EQ(menuIsOpen(), c.opensMenu);
    EXPECT_EQ(active(), !c.opensMenu);
    if (c.opensMenu) {
        // While open, the button is push-in and highlighted; closing returns it to MomentaryChange
        // and unhighlighted and takes the menu off the item, so the next click is handled as a
        // click again.
        EXPECT_EQ(button().buttonType(), ui::ButtonType::MomentaryPushIn);
        EXPECT_TRUE(button().isHighlighted());
        ASSERT_TRUE(user().closeMenu());
        EXPECT_EQ(button().buttonType(), ui::ButtonType::MomentaryChange);
        EXPECT_FALSE(button().isHighlighted());
        EXPECT_FALSE(app().status().statusItem->menu()) << "back in click mode";
        EXPECT_FALSE(app().status().statusMenuOpen);
    } else {
        // The same click again ends the session.
        clickItem(c.mouse, c.modifiers);
        EXPECT_FALSE(active());
    }
}

// Setting 0: only a plain or Shift left click opens, while a right click, Control, Command or the
// right Command key toggles. Setting 1: every click toggles. Setting 2 turns setting 0 around.
INSTANTIATE_TEST_SUITE_P(
    Settings, StatusItemClicks,
    ::testing::Values(ClickCase{"PlainOpens", 0, ui::MouseButton::Left, 0, true},
                      ClickCase{"RightToggles", 0, ui::MouseButton::Right, 0, false},
                      ClickCase{"ControlToggles", 0, ui::MouseButton::Left, ui::ModifierFlag::Control, false},
                      ClickCase{"CommandToggles", 0, ui::MouseButton::Left, ui::ModifierFlag::Command, false},
                      ClickCase{"RightCommandKeyToggles", 0, ui::MouseButton::Left,
                                ui::ModifierFlag::RightCommandKey, false},
                      ClickCase{"ShiftIsPlain", 0, ui::MouseButton::Left, ui::ModifierFlag::Shift, true},
                      ClickCase{"EveryClickToggles", 1, ui::MouseButton::Right, 0, false},
                      ClickCase{"EveryClickTogglesPlain", 1, ui::MouseButton::Left, 0, false},
                      ClickCase{"ReversedPlainToggles", 2, ui::MouseButton::Left, 0, false},
                      ClickCase{"ReversedRightOpens", 2, ui::MouseButton::Right, 0, true},
                      ClickCase{"ReversedCommandOpens", 2, ui::MouseButton::Left, ui::ModifierFlag::CommandPressed,
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusMenu, TogglingStartsTheDefaultDurationAndResetsTheLowBatteryFlags) {
    // The default duration is the popup index of the item tagged 3600, so the toggled session runs
    // 3600 s; the low-battery flag set beforehand is cleared by the toggle.
    app().general().statusItemClick.set(1);
    app().general().defaultDuration.set(app().general().controls.defaultDuration->indexOfItemWithTag(3600));
    session().setEndedForLowBattery(true);
    clickItem();
    EXPECT_EQ(session().timeRemaining(), 3600);
    EXPECT_FALSE(session().endedForLowBattery());
}

TEST_F(StatusMenu, ClickOpeningTheMenuBringsKorvaneForwardAndRemembersTheFrontApplication) {
    // A second application is launched and brought to the front before the menu opens, so the
    // program has a front application to remember.
    ui::RunningApplication::Info info;
    info.processIdentifier = 4242;
    info.localizedName = "Editor";
    info.bundleIdentifier = "org.example.editor";
    auto other = sim().workspace->applicationLaunched(info);
    user().switchToApplication(*other);
    openMenu();
    EXPECT_EQ(app().status().previousFrontmostApp, other);
    EXPECT_TRUE(sim().application->isActive());

    ASSERT_TRUE(user().closeMenu());
    EXPECT_NE(sim().workspace->frontmostApplication(), other);
    // The earlier front application returns only 0.1 s after the menu closes, not at once.
    advance(0.1);
    EXPECT_EQ(sim().workspace->frontmostApplication(), other) << "the application in front before comes back";

    // Not while a window of the program is showing.
    app().prefs().prefsWindow->makeKeyAndOrderFront();
    openMenu();
    ASSERT_TRUE(user().closeMenu());
    advance(0.5);
    EXPECT_NE(sim().workspace->frontmostApplication(), other);
}

TEST_F(StatusMenu, TwoScreensPositionTheMenuThemselvesAndWaitOnTheSecondary) {
    ui::Screens& screens = *sim().screens;
    // Main screen 1440×900 with a visible area 876 high; the secondary screen lies to its right,
    // from x 1440.
    const ui::Screen main{{0, 0, 1440, 900}, {0, 0, 1440, 876}, 1, "main"};
    const ui::Screen secondary{{1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}, 2, "side"};
    screens.setScreens({main, secondary});
    app().general().statusItemClick.set(0);

    // The mouse rests on the secondary screen when the item is clicked.
    screens.setMouseLocation({2000, 500});
    ASSERT_TRUE(user().clickStatusItem(*app().status().statusItem));
    advance(0.05);
    EXPECT_FALSE(menuIsOpen()) << "0.01 s, then 0.05 s on the secondary screen";
    advance(0.011);
    EXPECT_TRUE(menuIsOpen());
    ASSERT_TRUE(user().closeMenu());

    // Near the right edge of its screen the menu ends at the item's right edge.
    screens.setMouseLocation({1430, 890});
    ASSERT_TRUE(user().clickStatusItem(*app().status().statusItem));
    advance(0.011);
    ASSERT_TRUE(menuIsOpen());
    const auto& placement = sim().application->menuTracking().lastPlacement();
    ASSERT_TRUE(placement);
    // The placement puts x below 0 and y at -5, with item 0 as the positioning item.
    EXPECT_LT(placement->location.x, 0.0);
    EXPECT_DOUBLE_EQ(placement->location.y, -5.0);
    EXPECT_EQ(placement->positioningItem, menu().itemAtIndex(0));
}

// --- Ending a Trigger session ---------------------------------------------------------------

TEST_F(StatusMenu, TriggerSessionIsNeverEndedByAClickButAskedAboutOnce) {
    // Setting 1 would end an ordinary session, but here the session stays and the switch-off
    // question comes only 0.1 s later.
    startTrigger(false);
    app().general().statusItemClick.set(1);
    clickItem();
    EXPECT_TRUE(active());
    EXPECT_EQ(alertsTitled("alert_disable_trig_title"), 0u);
    advance(0.1);
    EXPECT_EQ(alertsTitled("alert_disable_trig_title"), 1u);

    // The end hotkey with the menu open reaches the end twice (the End item
    // and the menu's closing): one question.
    const auto endKey = ui::Shortcut::forKey("e", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    // Records Ctrl+Option+E as the end hotkey so it can be pressed inside the open menu.
    ASSERT_TRUE(user().recordShortcut(*app().hotkeys().endRecorder, endKey));
    openMenu();
    ASSERT_TRUE(user().pressKeyInMenu("e", endKey.modifierFlags));
    advance(0.5);
    EXPECT_EQ(alertsTitled("alert_disable_trig_title"), 2u);
    EXPECT_TRUE(active());
}

// The screen-saver box of a Trigger session that chose no delay asks for one
// from the open menu, and the panel closes its menu while the question is up.
// However the question is answered, ending the session afterwards, from the
// End button or by a click set to end sessions, asks to switch Triggers off.
struct DelayAnswerCase {
    const char* name;
    platform::sim::ScriptedUser::AlertAnswer answer;
    friend void PrintTo(const DelayAnswerCase& c, std::ostream* out) { *out << c.name; }
};

class EndingAfterTheDelayQuestion : public StatusMenu, public ::testing::WithParamInterface<DelayAnswerCase> {};

TEST_P(EndingAfterTheDelayQuestion, StillAsksToSwitchTriggersOff) {
    using Answer = platform::sim::ScriptedUser::AlertAnswer;
    // The largest value gives the no-delay state that makes the screen-saver box ask for a delay.
    app().sessions().ct_ScreenSaverDelay = std::numeric_limits<uint64_t>::max();
    startTrigger(false);
    openMenu();
    Answer delayAnswer = GetParam().answer;
    // The alert's prepare hook closes the menu while the question is up.
    delayAnswer.prepare = [this](ui::Alert&) { EXPECT_TRUE(user().closeMenu()); };
    user().answerNextAlert(delayAnswer);
    ASSERT_TRUE(user().click(*app().status().csMenu_AllowSS));
    ASSERT_EQ(alertsTitled("alert_trig_scn_svr_title"), 1u);
    ASSERT_FALSE(menuIsOpen());

    openMenu();
    user().answerNextAlert(Answer::pressing(1));  // Cancel: the session goes on
    ASSERT_TRUE(user().click(*app().status().endCurrentSessionButton));
    advance(0.5);
    EXPECT_EQ(alertsTitled("alert_disable_trig_title"), 1u);
    EXPECT_TRUE(active());

    // Setting 1 makes the click end sessions; the prepared Switch Off answer then lets it end this
    // one.
    app().general().statusItemClick.set(1);
    user().answerNextAlert(Answer::pressing(0));  // Switch Off
    clickItem();
    advance(0.5);
    EXPECT_EQ(alertsTitled("alert_disable_trig_title"), 2u);
    EXPECT_FALSE(active());
}

// The delay question is answered with its first button, its second, or the Escape key, and each
// must lead to the same later questions.
INSTANTIATE_TEST_SUITE_P(Answers, EndingAfterTheDelayQuestion,
                         ::testing::Values(DelayAnswerCase{"Allow", platform::sim::ScriptedUser::AlertAnswer::pressing(0)},
                                           DelayAnswerCase{"Cancel", platform::sim::ScriptedUser::AlertAnswer::pressing(1)},
                                           DelayAnswerCase{"Escape", platform::sim::ScriptedUser::AlertAnswer::pressingKey("\x1b")}),
                         [](const auto& info) { return std::string(info.param.name); });

// A panel hands the menu no key: the only key shown is the recorded end
// hotkey, which works from anywhere, beside the End item or in the words of
// the end-hotkey item; pressed in the open menu it ends the session once.
TEST_F(StatusMenu, OnlyTheRecordedEndHotkeyIsShownAndItEndsTheSessionOnce) {
    // Collects every visible key equivalent in the menu and its submenus, walking them with a
    // stack.
    const auto keysShown = [](const ui::Menu& menu) {
        std::vector<std::string> keys;
        std::vector<const ui::Menu*> menus{&menu};
        while (!menus.empty()) {
            const ui::Menu* next = menus.back();
            menus.pop_back();
            for (const auto& item : next->items()) {
                if (!item->keyEquivalent().empty() && !item->isHidden()) keys.push_back(item->keyEquivalent());
                if (item->hasSubmenu()) menus.push_back(item->submenu().get());
            }
        }
        return keys;
    };
    start(600);
    openMenu();
    EXPECT_TRUE(keysShown(menu()).empty()) << "no hotkey recorded: no key";
    // Without a recorded hotkey, the end-hotkey item, tag -93, is hidden.
    EXPECT_TRUE(menu().itemWithTag(-93)->isHidden());
    // A hidden entry still reaches a panel and a screen reader: no placeholder in its words.
    for (const auto& item : menu().items()) {
        // An item's words are its title and, when its view is a text field, that field's text;
        // neither may still hold a '%'.
        const auto* label = dynamic_cast<const ui::TextField*>(item->view().get());
        for (const std::string& words : {item->title(), label ? label->stringValue() : std::string()}) {
            EXPECT_EQ(words.find('%'), std::string::npos) << words;
        }
    }
    ASSERT_TRUE(user().closeMenu());

    const auto endKey = ui::Shortcut::forKey("e", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    ASSERT_TRUE(user().recordShortcut(*app().hotkeys().endRecorder, endKey));
    // Both details settings are tried, and a session is started again only when the previous pass
    // ended it.
    for (const bool details : {true, false}) {
        SCOPED_TRACE(details);
        app().status().showDetails.set(details);
        if (!active()) start(600);
        openMenu();
        const auto keys = keysShown(menu());
        EXPECT_FALSE(keys.empty());
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "e"), static_cast<std::ptrdiff_t>(keys.size())) << "only the end hotkey";
        const auto endLabel = menu().itemWithTag(-93);
        EXPECT_FALSE(endLabel->isHidden());
        // The hint spells the recorded shortcut as Ctrl+Alt+E.
        EXPECT_NE(endLabel->title().find("Ctrl+Alt+E"), std::string::npos) << endLabel->title();
        EXPECT_FALSE(user().pressKeyInMenu("x", ui::ModifierFlag::Control)) << "no Ctrl-X of its own";
        ASSERT_TRUE(user().pressKeyInMenu("e", endKey.modifierFlags));
        EXPECT_FALSE(active()) << "ended, and not started again by the end-hotkey item";
        EXPECT_FALSE(menuIsOpen());
    }
}

// A key the desktop does not deliver to Korvane is no hint: pressed, it does
// what the desktop or the other program does with it (locks the screen, say).
// The menu leaves it out, beside the End item and in the end-hotkey item's
// words, and names it again once it works.
TEST_F(StatusMenu, TheEndHotkeyIsNamedOnlyWhileItWorks) {
    const auto endKey = ui::Shortcut::forKey("l", ui::ModifierFlag::Command);
    // A scriptable shortcut source replaces the default; a reference is kept before ownership
    // moves, so the cases can refuse and release the key through it.
    auto owned = std::make_unique<platform::sim::SimShortcutSource>(*sim().hotkeys);
    auto& source = *owned;
    sim().hotkeys->setSource(std::move(owned));
    // Lets the cases bind the key, or a modifier, as the desktop's own.
    platform::sim::SimDesktopKeptShortcuts desktop(*sim().hotkeys);
    ASSERT_TRUE(user().recordShortcut(*app().hotkeys().endRecorder, endKey));
    // Starts a session if needed, opens the menu and reports whether any top-level item shows a
    // key or the -93 hint is visible; submenus are not searched here.
    const auto hinted = [&] {
        if (!active()) start(600);
        openMenu();
        bool keyShown = false;
        for (const auto& item : menu().items()) keyShown = keyShown || (!item->isHidden() && !item->keyEquivalent().empty());
        const bool labelShown = !menu().itemWithTag(-93)->isHidden();
        EXPECT_TRUE(user().closeMenu());
        return keyShown || labelShown;
    };
    // Four ways the Command-L end key can stop reaching the program, each paired with its undo.
    const struct {
        const char* why;
        std::function<void()> take;
        std::function<void()> giveBack;
    } cases[] = {
        {"held by another program", [&] { source.refuse(endKey, ui::ShortcutRefusal::HeldElsewhere); source.catchAgain(); },
         [&] { source.release(endKey); source.catchAgain(); }},
        {"a binding of the desktop's own", [&] { desktop.bind(endKey); }, [&] { desktop.unbind(endKey); }},
        {"Super kept by the desktop", [&] { desktop.takeModifier(ui::ModifierFlag::Command); },
         [&] { desktop.takeModifier(0); }},
        {"no global shortcuts on this desktop", [&] { sim().hotkeys->offeredByDesktop().set(false); },
         [&] { sim().hotkeys->offeredByDesktop().set(true); }},
    };
    // Every case runs with details on and off, because the hint sits in different items in the two
    // layouts.
    for (const bool details : {true, false}) {
        app().status().showDetails.set(details);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (details ? ", with details" : ""));
            EXPECT_TRUE(hinted()) << "works: named";
            c.take();
            EXPECT_FALSE(hinted()) << "taken: not named";
            c.giveBack();
            EXPECT_TRUE(hinted()) << "given back: named again";
        }
    }
}

TEST_F(StatusMenu, EndButtonEndsWhateverTheSettingAndWithoutSessionOnlyResetsFlags) {
    app().general().statusItemClick.set(2);
    session().setEndedForLowBattery(true);
    // askFirst is on and stillAsking is cleared, so the click without a session can be seen to set
    // stillAsking again and clear the low-battery end flag.
    app().lowBattery().askFirst.set(true);
    app().lowBattery().stillAsking = false;
    ASSERT_TRUE(
        user().click(*app().status().endCurrentSessionButton, ui::MouseButton::Left, ui::ModifierFlag::Command));
    EXPECT_FALSE(active());
    EXPECT_FALSE(session().endedForLowBattery());
    EXPECT_TRUE(app().lowBattery().stillAsking);

    start(SessionStartIndefinite);
    // A Control-click still ends the running session under setting 2.
    ASSERT_TRUE(
        user().click(*app().status().endCurrentSessionButton, ui::MouseButton::Left, ui::ModifierFlag::Control));
    EXPECT_FALSE(active());
}

// --- The menu's items by session ------------------------------------------------------------------

TEST_F(StatusMenu, ItemsBeforeDuringAndAfterASession) {
    // With no session, neither the details item (-98) nor the End item (-99) is present.
    openMenu();
    EXPECT_FALSE(has(-98));
    EXPECT_FALSE(has(-99));
    ASSERT_TRUE(user().closeMenu());

    // With details: the details item leads, the end-hotkey item ends the session (no hotkey, no key).
    start(SessionStartIndefinite);
    openMenu();
    EXPECT_EQ(menu().itemAtIndex(0)->tag(), -98);
    EXPECT_EQ(menu().itemAtIndex(1)->tag(), -999);
    EXPECT_FALSE(has(-99));
    // The end-hotkey item, -93, has no key and sends statusItemClicked:, as a click on the item
    // would.
    EXPECT_EQ(menu().itemWithTag(-93)->keyEquivalent(), "");
    EXPECT_EQ(menu().itemWithTag(-93)->action().name, "statusItemClicked:");
    ASSERT_TRUE(user().closeMenu());
    app().sessions().killSession();
    EXPECT_FALSE(has(-98));
    // After the session is killed, the -999 item no longer leads the menu.
    EXPECT_NE(menu().itemAtIndex(0)->tag(), -999);

    // Without details: the End item just above the last item, until the menu closes.
    app().status().showDetails.set(false);
    start(SessionStartIndefinite);
    openMenu();
    ASSERT_TRUE(has(-99));
    // The End item sits at index count − 2, just above the last item, with no key of its own.
    EXPECT_EQ(menu().indexOfItemWithTag(-99), static_cast<int64_t>(menu().numberOfItems()) - 2);
    EXPECT_EQ(menu().itemWithTag(-99)->title(), "End Session");
    EXPECT_EQ(menu().itemWithTag(-99)->keyEquivalent(), "");
    ASSERT_TRUE(user().closeMenu());
    EXPECT_FALSE(has(-99));

    // Chosen, the End item ends the session; the next opening holds neither item.
    openMenu();
    ASSERT_TRUE(user().chooseItemWithTag(-99));
    EXPECT_FALSE(active());
    openMenu();
    EXPECT_FALSE(has(-98));
    EXPECT_FALSE(has(-99));
}

TEST_F(StatusMenu, OpeningWithoutSessionRemovesLeftoversAndLiftsTheDimmedIcon) {
    // Leftovers are planted by hand: the details items and an 'End' item tagged -99, with the icon
    // dimmed because no session runs.
    app().status().lowerIconOpacity.set(true);
    app().status().addCurrentSessionDetails();
    auto leftover = platform::ui::MenuItem::make("End");
    leftover->setTag(-99);
    menu().addItem(leftover);
    app().status().updateStatusIcon(&app());
    EXPECT_TRUE(button().appearsDisabled());

    // Opening without a session removes all three tags and undims the icon while the menu is open;
    // closing dims it again.
    openMenu();
    EXPECT_FALSE(has(-98));
    EXPECT_FALSE(has(-99));
    EXPECT_FALSE(has(-999));
    EXPECT_FALSE(button().appearsDisabled());
    ASSERT_TRUE(user().closeMenu());
    EXPECT_TRUE(button().appearsDisabled());
}

TEST_F(StatusMenu, DurationItemReplacesTheSessionWithoutItsEndSound) {
    // The end sound is switched on so that its absence can be counted.
    app().notifications().sessionStateSound.set(true);
    start(SessionStartIndefinite);
    advance(0.2);  // past the start sound's debounce
    openMenu();
    // Choosing the 1800 item swaps the running session for an 1800 s one, without the end sound,
    // and leaves the end notification allowed.
    ASSERT_TRUE(user().chooseItemWithTag(1800));
    EXPECT_TRUE(active());
    EXPECT_EQ(session().timeRemaining(), 1800);
    EXPECT_EQ(sounds("end"), 0u);
    EXPECT_TRUE(app().notifications().allowEndSessionNotification);
}

// --- Session details -------------------------------------------------------------------------------

enum class Kind { Countdown, Indefinite, AppBased, UntilClock, Trigger };

struct DetailsCase {
    const char* name;
    Kind kind;
    const char* timeLine;  // the start of the first detail line
    const char* reason;
};

class SessionDetailsText : public StatusMenu, public ::testing::WithParamInterface<DetailsCase> {
protected:
    // Starts the kind the case asks for: 3725 s is 1h 02m 05s, an until-clock session ends 5400 s
    // ahead, and an app-based session first records its app and reason.
    void begin(Kind kind) {
        switch (kind) {
            case Kind::Countdown: start(3725); break;
            case Kind::Indefinite: start(SessionStartIndefinite); break;
            case Kind::AppBased:
                session().setAppBased(true);
                session().setSessionApp("Editor");
                session().setActivationReason("App: Editor");
                start(SessionStartAppBased);
                break;
            case Kind::UntilClock:
                app().sessions().startUntilClockSession(now() + 5400.0);
                break;
            case Kind::Trigger: startTrigger(false); break;
        }
    }
};

TEST_P(SessionDetailsText, ShowsTheTimeLeftAndTheReason) {
    const DetailsCase& c = GetParam();
    setTime(1, 10, 0);
    begin(c.kind);
    openMenu();
    const auto lines = detailLines();
    ASSERT_EQ(lines.size(), 2u) << details();
    // rfind(..., 0) == 0 checks a prefix, since the time line may carry more after it.
    EXPECT_EQ(lines[0].rfind(c.timeLine, 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], c.reason);
    // The text must begin with the title line and then the four-space indent.
    EXPECT_EQ(details().rfind("Current session\n    ", 0), 0u);
}

// The until-clock line shows 1h 29m 59s, a second under the 5400 s set, while the countdown shows
// its full 1h 02m 05s.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SessionDetailsText,
    ::testing::Values(DetailsCase{"Countdown", Kind::Countdown, "1h 02m 05s remaining (11:02 AM)", "Started by hand"},
                      DetailsCase{"Indefinite", Kind::Indefinite, "No end time", "Started by hand"},
                      DetailsCase{"AppBased", Kind::AppBased, "No end time", "App: Editor"},
                      DetailsCase{"UntilClock", Kind::UntilClock, "1h 29m 59s remaining (11:30 AM)", "Started by hand"},
                      DetailsCase{"Trigger", Kind::Trigger, "No end time", "Trigger: Office"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusMenu, DetailsAreStyledWithinTheTextAndSizedAtLeastToTheMinimum) {
    start(SessionStartIndefinite);
    openMenu();
    const auto& text = *app().status().currentSessionMI_Title->attributedStringValue();
    const std::string title = "Current session";
    // The first and last characters of 'Current session' are semibold 14-point, and the next
    // character has no font; title.size() + 4, inside the first detail line's indent, already has
    // the 11-point monospaced-digit font that runs to the last character.
    EXPECT_EQ(text.attributesAt(0).font, ui::Font::system(14.0, ui::FontWeight::Semibold));
    EXPECT_EQ(text.attributesAt(title.size() - 1).font, ui::Font::system(14.0, ui::FontWeight::Semibold));
    EXPECT_FALSE(text.attributesAt(title.size()).font) << "the title's style ends with the title";
    EXPECT_EQ(text.attributesAt(title.size() + 4).font, ui::Font::monospacedDigitSystem(11.0));
    EXPECT_EQ(text.attributesAt(text.length() - 1).font, ui::Font::monospacedDigitSystem(11.0));
    EXPECT_EQ(text.attributesAt(text.length() - 1).paragraphStyle, (ui::ParagraphStyle{1.0, 1.0}));
    // One past the end, the attributes are empty.
    EXPECT_TRUE(text.attributesAt(text.length()) == ui::TextAttributes{});

    const auto size = app().status().currentSessionMI_View->frame().size();
    // The view is at least 310 wide and exactly 145 high.
    EXPECT_GE(size.width, 310.0);
    EXPECT_DOUBLE_EQ(size.height, 145.0);
}

// The system may withhold its block on idle sleep for a while (a login
// manager slow to answer, or refusing): the session runs, but the machine may
// still sleep, and the open menu's details and the tooltip say so until the
// block is granted.
TEST_F(StatusMenu, DetailsAndTooltipSayWhileTheSystemWithholdsItsBlock) {
    const std::string note = "The computer may still sleep: the system has not granted the keep-awake lock yet.";
    const auto tipHasNote = [&] { return button().toolTip().find(note) != std::string::npos; };
    start(SessionStartIndefinite);
    openMenu();
    ASSERT_EQ(detailLines().size(), 2u) << details();
    // Withholding the block is posted on the local notification center; the open menu's details
    // gain the note as a third line at once.
    assertions().setSystemBlockWithheld(true, *sim().localCenter);
    EXPECT_TRUE(active()) << "the session is still active";
    EXPECT_EQ(detailLines(), (std::vector<std::string>{"No end time", "Started by hand", note}));
    ASSERT_TRUE(user().closeMenu());
    // The tooltip holds the time line and the note, without the reason.
    EXPECT_EQ(button().toolTip(), "No end time\n" + note);

    // Granting the block drops the note from the tooltip and, at the next opening, from the
    // details.
    assertions().setSystemBlockWithheld(false, *sim().localCenter);
    EXPECT_FALSE(tipHasNote()) << button().toolTip();
    openMenu();
    EXPECT_EQ(detailLines().size(), 2u) << details();
}

TEST_F(StatusMenu, CountdownTitleAndDetailsTickWhileTheMenuIsOpen) {
    app().status().showTime.set(true);
    app().status().showSeconds.set(true);
    start(125);
    openMenu();
    // The open menu runs the loop in event-tracking mode, and the ticks must still arrive there.
    EXPECT_EQ(sim().runLoop->currentMode(), platform::RunLoopMode::EventTracking);
    advance(3);
    // 125 s less 3 s is 122 s, shown as ' 02:02' and '02m 02s remaining'.
    EXPECT_EQ(title(), " 02:02");
    EXPECT_EQ(detailLines().at(0).rfind("02m 02s remaining", 0), 0u) << details();
}

// Counts the characters measured, measuring them with the measurer it wraps.
class CountingMeasurer : public ui::TextMeasurer {
public:
    explicit CountingMeasurer(std::unique_ptr<ui::TextMeasurer> wrapped) : wrapped_(std::move(wrapped)) {}
    // Counts one per character measured; measured is mutable because advance is const.
    double advance(char32_t character, const ui::Font& font) const override {
        ++measured;
        return wrapped_->advance(character, font);
    }
    // Line heights pass through uncounted.
    double lineHeight(const ui::Font& font) const override { return wrapped_->lineHeight(font); }
    mutable size_t measured = 0;

private:
    std::unique_ptr<ui::TextMeasurer> wrapped_;
};

// The open menu's count changes each second in figures of one width: its
// details are measured again only when more than their digits changed, and
// then sized to the new text.
TEST_F(StatusMenu, TheOpenMenusCountIsMeasuredOnlyWhenMoreThanItsDigitsChange) {
    // 3603 s: two seconds later the count reads 1h 00m 01s, with the same shape; two more give
    // 3599 s, '59m 59s', which has lost its hours part.
    start(3600 + 3);
    openMenu();
    // The measurer is swapped in after the menu opens, so measuring done while opening is not
    // counted.
    auto counting = std::make_unique<CountingMeasurer>(std::move(sim().textMeasurer));
    CountingMeasurer& measurer = *counting;
    sim().textMeasurer = std::move(counting);
    advance(2);
    EXPECT_EQ(detailLines().at(0).rfind("1h 00m 01s remaining", 0), 0u) << details();
    EXPECT_EQ(measurer.measured, 0u) << "a count that only changed its digits was measured";

    advance(2);
    ASSERT_EQ(detailLines().at(0).rfind("59m 59s remaining", 0), 0u) << details();
    EXPECT_GT(measurer.measured, 0u) << "a count that lost its hours was not measured";
    // Measures the details through the same measurer; the view's width is that width, but never
    // below 310.
    const double width = measurer.measure(details(), ui::Font{}).width;
    EXPECT_DOUBLE_EQ(app().status().currentSessionMI_View->frame().width, std::max(310.0, width));
}

// --- Screen-saver delay label -----------------------------------------------------------------------

struct DelayLabelCase {
    double step;
    const char* label;
};

TEST_F(StatusMenu, ScreenSaverDelayLabels) {
    // Worked steps: 0 gives 1m, 2 gives 10m, 5 gives 45m, 6 gives 1h 0m and 22 gives 5h 0m; a
    // negative or fractional step gets the bare 'after...' title.
    const DelayLabelCase cases[] = {
        {0, "Allow the screen saver after 1m of inactivity"},   {2, "Allow the screen saver after 10m of inactivity"},
        {5, "Allow the screen saver after 45m of inactivity"},  {6, "Allow the screen saver after 1h 0m of inactivity"},
        {22, "Allow the screen saver after 5h 0m of inactivity"}, {-1, "Allow the screen saver after..."},
        {1.5, "Allow the screen saver after..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app().status().calculateScreenSaverDelayStringForButton(c.step), c.label) << c.step;
    }
}

TEST_F(StatusMenu, TriggerWithoutDelayTitlesTheScreenSaverBoxWithoutOne) {
    // With the largest value the box has no delay to name; after it is set to 7, the next opening
    // reads 1h 15m.
    app().sessions().ct_ScreenSaverDelay = std::numeric_limits<uint64_t>::max();
    startTrigger(false);
    openMenu();
    EXPECT_EQ(app().status().csMenu_AllowSS->title(), "Allow the screen saver after...");
    ASSERT_TRUE(user().closeMenu());

    app().sessions().ct_ScreenSaverDelay = 7;
    openMenu();
    EXPECT_EQ(app().status().csMenu_AllowSS->title(), "Allow the screen saver after 1h 15m of inactivity");
}

TEST_F(StatusMenu, SessionSectionFollowsTheSession) {
    // Each box mirrors the session: display sleep and screen saver are ticked, the closed-display
    // box is ticked only when cdmEnabled is off, and the saver box is titled from the delay
    // slider's value.
    app().general().allowDisplaySleep.set(true);
    start(SessionStartIndefinite);
    app().screenSaver().sessionAllows = true;
    openMenu();
    EXPECT_EQ(app().status().csMenu_AllowDispSleep->state(), On);
    EXPECT_EQ(app().status().csMenu_AllowSS->state(), On);
    EXPECT_EQ(app().status().csMenu_AllowClsdDispSleep->state(), session().cdmEnabled() ? Off : On);
    EXPECT_EQ(app().status().csMenu_AllowSS->title(), app().status().calculateScreenSaverDelayStringForButton(
                                                  app().screenSaver().delaySlider->doubleValue()));
}

// --- After the controller went ----------------------------------------------------------------

// What the menu left for a later run (a delayed send, a timer) and the panel's
// notices that the Appearance pane's note follows may come after the menu went
// with the controller: they reach nothing of it. A use of what went is caught
// by the sanitizer run.
enum class LeftBehind { MenuOpeningAfterAClick, FrontAppAfterTheMenuClosed, IconStylePictures, ClosedDisplayWarning };

struct LeftBehindCase {
    const char* name;
    LeftBehind what;
};

class LeftForLater : public StatusMenu, public ::testing::WithParamInterface<LeftBehindCase> {};

TEST_P(LeftForLater, ReachesNothingOnceTheControllerWent) {
    // Each case leaves something pending: an opening still in its delay, a front-application
    // restore, icon-style pictures, or a closed-display warning.
    switch (GetParam().what) {
        case LeftBehind::MenuOpeningAfterAClick:
            app().general().statusItemClick.set(0);
            ASSERT_TRUE(user().clickStatusItem(*app().status().statusItem));
            break;
        case LeftBehind::FrontAppAfterTheMenuClosed:
            openMenu();
            ASSERT_TRUE(user().closeMenu());
            break;
        case LeftBehind::IconStylePictures:
            ASSERT_TRUE(user().openMenu(app().status().pAppr_IconStyle->menu()));
            ASSERT_TRUE(user().closeMenu());
            break;
        case LeftBehind::ClosedDisplayWarning: {
            start(SessionStartIndefinite);
            const auto& box = app().status().csMenu_AllowClsdDispSleep;
            box->setState(Off);
            app().status().enableDisableClosedDisplaySleepFromMenu(box.get());
            break;
        }
    }
    // The controller ends, 2 s pass so that every delay and timer falls due, and both notices are
    // posted; the test has no expectations and passes unless those runs fail.
    endController();
    advance(2.0);
    sim().localCenter->post(std::string(ui::panelTitlePlacementNotification), sim().application.get(), true);
    sim().localCenter->post(std::string(ui::StatusBar::shownDidChangeNotification));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LeftForLater,
    ::testing::Values(LeftBehindCase{"MenuOpeningAfterAClick", LeftBehind::MenuOpeningAfterAClick},
                      LeftBehindCase{"FrontAppAfterTheMenuClosed", LeftBehind::FrontAppAfterTheMenuClosed},
                      LeftBehindCase{"IconStylePictures", LeftBehind::IconStylePictures},
                      LeftBehindCase{"ClosedDisplayWarning", LeftBehind::ClosedDisplayWarning}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
