/*
 * Checks the help texts and the paths to them: which topics a pane's help tag lists by segment,
 * battery and system version, that every topic has its title and body, and that a pane button pops
 * up its topics and a chosen one is shown. Other cases check how topic texts follow the panel and
 * desktop shortcuts. Help buttons are built here and placed in the preferences window, and each
 * alert's answer is queued before the call that shows it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interface/help/HelpActions.h"
#include "interface/help/KorvHelpMessages.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TextField.h"
#include "platform/ui/HotkeyBinder.h"
#include "platform/ui/Workspace.h"
#include "tests/app/AppFixture.h"
#include "interface/WelcomeWindow.h"
#include "interface/preferences/PreferencesWindow.h"

namespace {

namespace ui = platform::ui;
using platform::sim::ScriptedUser;
using Topics = std::vector<int64_t>;

// The two system versions the topics are split on: with the later one, tag 2 segment 1 lists 42
// and 48 before 8, with the earlier one only 8, and topic 3 has another body.
const ui::SystemVersion kBeforeLockAndMover{10, 13, 6};
const ui::SystemVersion kWithLockAndMover{10, 14, 0};

// Battery adds topics 9 and 10 to tag 2 segment 0, and tags 3 and 11 list none. The lists are
// compared as vectors, so their order is checked too.
TEST(HelpTopics, EachPaneButtonListsItsTopics) {
    struct Case {
        int64_t tag, segment;
        bool battery;
        ui::SystemVersion version;
        Topics topics;
    } cases[] = {
        {1, 0, false, kWithLockAndMover, {1, 2, 3}},
        {2, 0, true, kWithLockAndMover, {4, 5, 44, 6, 41, 7, 9, 10}},
        {2, 0, false, kWithLockAndMover, {4, 5, 44, 6, 41, 7}},
        {2, 1, true, kWithLockAndMover, {42, 48, 8}},
        {2, 1, true, kBeforeLockAndMover, {8}},
        {4, 0, false, kWithLockAndMover, {13, 14, 15, 16, 46, 47}},
        {5, 0, false, kWithLockAndMover, {17, 18, 19, 24, 20}},
        {6, 0, false, kWithLockAndMover, {21, 22, 23}},
        {3, 0, false, kWithLockAndMover, {}},
        {11, 0, false, kWithLockAndMover, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KorvHelpMessages::topicsForButtonTag(c.tag, c.segment, c.battery, c.version), c.topics)
            << "tag " << c.tag << " segment " << c.segment;
    }
}

class HelpMessages : public AppFixture {
protected:
    const platform::StringsTable& strings() const { return *sim().strings; }
    // A pane's help button with the given menu tag, in the preferences window.
    std::shared_ptr<ui::Button> helpButton(int64_t tag) {
        // The button gets the tag and sits in the preferences window's content view, as a pane's
        // button would; the returned pointer lets the test pass it as sender.
        auto button = ui::Button::push("?");
        button->setTag(tag);
        app().prefs().prefsWindow->contentView()->addSubview(button);
        return button;
    }
};

TEST_F(HelpMessages, EveryTopicHasATitleAndABodyInTheStringsTable) {
    // Every topic id is read under both versions; a title ending in _title or a body holding _body
    // means a key came back in place of its text.
    for (int64_t id = KorvHelpMessages::kFirstTopic; id <= KorvHelpMessages::kLastTopic; ++id) {
        for (const auto& version : {kBeforeLockAndMover, kWithLockAndMover}) {
            const auto [title, body] = KorvHelpMessages::getMessage(strings(), version, id, true, true);
            EXPECT_FALSE(title.empty() || title.ends_with("_title")) << "topic " << id;
            EXPECT_FALSE(body.empty() || body.find("_body") != std::string::npos) << "topic " << id;
        }
    }
    EXPECT_EQ(KorvHelpMessages::getMessage(strings(), kBeforeLockAndMover, 3, true, true)[1],
              strings().localized("help_message_other_body_pre_mojave"));
    EXPECT_EQ(KorvHelpMessages::getMessage(strings(), kWithLockAndMover, 3, true, true)[1],
              strings().localized("help_message_other_body_post_highsierra"));
    // Ids 0 and 49 are treated as unknown: each must yield the generic went-wrong title.
    for (const int64_t unknown : {0, 49}) {
        EXPECT_EQ(KorvHelpMessages::getMessage(strings(), kWithLockAndMover, unknown, false, true)[0],
                  strings().localized("error_generic_went_wrong_title"));
    }
}

TEST_F(HelpMessages, APaneButtonPopsUpItsTopicsAndAChosenTopicIsShown) {
    auto button = helpButton(6);
    // Tag 6 lists three topics, so the menu has three items, the first titled with the
    // menu-bar-image title, and it must be placed at x 15.
    showHelpMenu(app().platform(), app().prefs(), button.get());
    auto& tracking = sim().application->menuTracking();
    ASSERT_EQ(tracking.openMenu(), app().prefs().helpMenu);
    ASSERT_EQ(app().prefs().helpMenu->items().size(), 3u);
    EXPECT_EQ(tracking.lastPlacement()->location.x, 15);
    EXPECT_EQ(app().prefs().helpMenu->itemAtIndex(0)->title(), strings().localized("help_message_menu_bar_image_title"));

    user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
    ASSERT_TRUE(user().chooseItemWithTag(22));
    const auto shown = user().alertsShown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()->messageText(), strings().localized("help_message_menu_bar_text_title"));

    auto noMenu = helpButton(3);
    // Tag 3 lists no topics, so no menu is tracked and the help menu is left empty rather than
    // keeping tag 6's items.
    showHelpMenu(app().platform(), app().prefs(), noMenu.get());
    EXPECT_FALSE(tracking.isTracking()) << "a tag without topics shows no menu";
    EXPECT_TRUE(app().prefs().helpMenu->items().empty());
}

// Where no panel shows the icon, the topics that tell of it say how to reach
// Korvane instead; the others read as with a panel.
TEST_F(HelpMessages, WithoutAPanelNoTopicSendsThePersonToTheIcon) {
    // Opens the tag's menu, chooses the topic and returns the last alert's body, or an empty
    // string when none was shown.
    const auto chosenTopicText = [this](int64_t tag, int64_t topic) {
        auto button = helpButton(tag);
        showHelpMenu(app().platform(), app().prefs(), button.get());
        user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
        EXPECT_TRUE(user().chooseItemWithTag(topic)) << "topic " << topic;
        const auto shown = user().alertsShown();
        return shown.empty() ? std::string() : shown.back()->informativeText();
    };
    // With the panel hidden, topics 1 and 3 under tag 1 and topic 16 under tag 4 must not point to
    // the panel. Topic 2 keeps its usual body, and topic 1 gets its usual body back once the panel
    // shows again.
    sim().application->statusBar().setShown(false);
    for (const auto& [tag, topic] : {std::pair<int64_t, int64_t>{1, 1}, {1, 3}, {4, 16}}) {
        const std::string text = chosenTopicText(tag, topic);
        EXPECT_FALSE(text.empty()) << "topic " << topic;
        EXPECT_EQ(text.find("in the panel"), std::string::npos) << "topic " << topic << ": " << text;
    }
    EXPECT_EQ(chosenTopicText(1, 2), strings().localized("help_message_quick_launch_wake_body"));
    sim().application->statusBar().setShown(true);
    EXPECT_EQ(chosenTopicText(1, 1), strings().localized("help_message_quick_start_body"));
}

// The "Open the menu" hotkey is a way to reach Korvane without a panel only
// where the desktop delivers global shortcuts (not in a Wayland session
// without the portal's): the quick start topic and the welcome window's first
// page promise it only there, following the desktop when that changes.
TEST_F(HelpMessages, WithoutAPanelTheHotkeyIsPromisedOnlyWhereShortcutsWork) {
    const auto welcomeText = [this] {
        const auto& texts = app().welcome().pages[0]->subviews();
        // The second subview of the first welcome page, read only when it is a text field; any
        // other case gives an empty string, which fails the check below.
        auto* label = texts.size() > 1 ? dynamic_cast<ui::TextField*>(texts[1].get()) : nullptr;
        return label ? label->stringValue() : std::string();
    };
    const auto quickStartText = [this] {
        auto button = helpButton(1);
        showHelpMenu(app().platform(), app().prefs(), button.get());
        user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
        EXPECT_TRUE(user().chooseItemWithTag(1));
        const auto shown = user().alertsShown();
        return shown.empty() ? std::string() : shown.back()->informativeText();
    };
    const struct {
        bool panel, shortcuts, promised;
    } cases[] = {{false, true, true}, {false, false, false}, {true, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        sim().application->statusBar().setShown(c.panel);
        sim().hotkeys->offeredByDesktop().set(c.shortcuts);
        for (const std::string& text : {welcomeText(), quickStartText()}) {
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find("\"Open the menu\"") != std::string::npos, c.promised)
                << "panel " << c.panel << ", shortcuts " << c.shortcuts << ": " << text;
        }
    }
}

TEST_F(HelpMessages, TheCompanionTopicOpensItsArticleOnlyFromItsSecondButton) {
    auto button = helpButton(26);
    user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
    // Pressing the first alert button makes no open request; pressing the second asks the
    // workspace to open exactly one target, the companion article.
    displayHelpMessage(app().platform(), button.get());
    EXPECT_TRUE(sim().workspace->openRequests().empty());

    user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(1));
    displayHelpMessage(app().platform(), button.get());
    ASSERT_EQ(sim().workspace->openRequests().size(), 1u);
    EXPECT_EQ(sim().workspace->openRequests()[0].target, "https://korvane.app/help/companion");
}

}  // namespace
