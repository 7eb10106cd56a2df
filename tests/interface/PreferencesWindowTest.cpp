// The preferences window: panes chosen with the toolbar, their sizes and
// animations, the Sessions pane's two groups, and the controls that hold the
// stored preferences.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

namespace ui = platform::ui;
using platform::Value;

// The leading digit of each identifier is the index of the pane in prefsViews. updatePrefsView
// reads that digit.
constexpr std::array<const char*, 8> kPanes{"0General",       "1Sessions",   "2Triggers",  "3RizorAvude",
                                            "4Hotkeys",       "5Notifications", "6Appearance", "7Statistics"};

// By default this fixture launches in SetUp. PreferencesWindowMigrated turns that off.
class PreferencesWindow : public AppFixture {
protected:
    // Returns whether the scripted click reached the toolbar item, not whether any pane changed.
    bool show(std::string_view identifier) { return user().clickToolbarItem(*app().prefs().prefsToolbar, identifier); }
    const platform::Ref<ui::View>& shownPane() const { return app().prefs().prefsWindow->contentView(); }
    platform::graphics::Rect frame() const { return app().prefs().prefsWindow->frame(); }
    // An item of the toolbar that acts like the panes' items.
    void addToolbarItem(const std::string& identifier) {
        // Gives the new item the same action as the pane items, so that tests can send identifiers
        // the toolbar does not otherwise hold.
        auto item = std::make_shared<ui::ToolbarItem>(identifier);
        item->setAction([this](platform::Object* sender) { app().windows().updatePrefsView(sender); },
                        "updatePrefsView:");
        app().prefs().prefsToolbar->addItem(std::move(item));
    }
};

TEST_F(PreferencesWindow, EachToolbarItemShowsItsPaneAtItsSizeKeepingTheTopEdge) {
    // The top edge is recorded once before any switch, and every pane must end with that same top.
    const double top = frame().y + frame().height;
    for (std::size_t pane = 0; pane < kPanes.size(); ++pane) {
        SCOPED_TRACE(kPanes[pane]);
        ASSERT_TRUE(show(kPanes[pane]));
        const PrefsPaneEntry& entry = app().prefs().prefsViews[pane];
        EXPECT_EQ(shownPane(), entry.view);
        // The Sessions pane, index 1, has no fixed size. Its width is not checked, and its height
        // is the shown group's height plus 121 instead of the table entry.
        EXPECT_EQ(frame().width, pane == 1 ? frame().width : entry.width);
        const double height = pane == 1 ? app().prefs().pSess_NonTriggerSssnStckVw->frame().height + 121 : entry.height;
        EXPECT_DOUBLE_EQ(frame().height, height);
        EXPECT_DOUBLE_EQ(frame().y + frame().height, top);
    }
}

// "99Nowhere" and "8Companion" both name numbers past the last pane, index 7, so the Hotkeys pane
// stays shown. The missing pane is logged, which is checked for 8Companion. "General" has no
// leading number and falls back to pane 0.
TEST_F(PreferencesWindow, ABadIdentifierKeepsThePaneAndANonNumberMeansGeneral) {
    ASSERT_TRUE(show("4Hotkeys"));
    addToolbarItem("99Nowhere");
    addToolbarItem("8Companion");
    addToolbarItem("General");
    ASSERT_TRUE(show("99Nowhere"));
    EXPECT_EQ(shownPane(), app().prefs().prefsHotKeyView);
    ASSERT_TRUE(show("8Companion"));
    EXPECT_EQ(shownPane(), app().prefs().prefsHotKeyView);
    EXPECT_TRUE(logged("A preferences toolbar item names no pane: 8Companion"));
    ASSERT_TRUE(show("General"));
    EXPECT_EQ(shownPane(), app().prefs().prefsGenView);
}

TEST_F(PreferencesWindow, PanesDropInAndResizeAnimatedUnlessMotionIsReduced) {
    auto& animations = sim().application->animations();
    // Clearing the animations first means any group found afterwards came from this pane switch.
    animations.clear();
    ASSERT_TRUE(show("6Appearance"));
    ASSERT_TRUE(app().prefs().prefsWindow->lastFrameChange());
    EXPECT_TRUE(app().prefs().prefsWindow->lastFrameChange()->animated);
    ASSERT_FALSE(animations.groups().empty());
    EXPECT_EQ(animations.groups().back().label, "fade in");
    // Comparing with 0.7f means the recorded duration must equal the float value of 0.7 widened to
    // double, not the double 0.7.
    EXPECT_DOUBLE_EQ(animations.groups().back().duration, 0.7f);

    user().click(*app().general().controls.reduceMotion);
    ASSERT_TRUE(show("0General"));  // the pane shown already: only sheets end
    ASSERT_TRUE(show("5Notifications"));
    // With reduced motion on, the resize is no longer animated, and the last animation group is
    // still labelled "fade in".
    EXPECT_FALSE(app().prefs().prefsWindow->lastFrameChange()->animated);
    EXPECT_EQ(animations.groups().back().label, "fade in");
}

TEST_F(PreferencesWindow, TheSessionsPickerShowsOneGroupAndSizesTheWindow) {
    ASSERT_TRUE(show("1Sessions"));
    const auto& container = app().prefs().pSess_PrefsView;
    // The container holds exactly one group at a time: the segment swaps its single subview.
    ASSERT_EQ(container->subviews().size(), 1u);
    EXPECT_EQ(container->subviews()[0], app().prefs().pSess_NonTriggerSssnStckVw);
    EXPECT_FALSE(app().prefs().pSess_NonTriggerSssnStckVw->isHidden());

    ASSERT_TRUE(user().clickSegment(*app().prefs().pSess_PrefsPicker, 1));
    ASSERT_EQ(container->subviews().size(), 1u);
    EXPECT_EQ(container->subviews()[0], app().prefs().pSess_AllSssnStckVw);
    EXPECT_TRUE(app().prefs().pSess_NonTriggerSssnStckVw->isHidden());
    // The window height follows the group now shown, again plus 121, and that group takes the
    // autoresizing mask shown.
    EXPECT_DOUBLE_EQ(frame().height, app().prefs().pSess_AllSssnStckVw->frame().height + 121);
    EXPECT_EQ(app().prefs().pSess_AllSssnStckVw->autoresizingMask(), 45u);
}

TEST_F(PreferencesWindow, TheDurationPopUpsHoldTwentyEightAscendingPositions) {
    for (const auto* popUp : {&app().general().controls.defaultDuration, &app().hotkeys().startDurationMenu}) {
        // Both duration pop-ups hold 28 items. Index 0 is tagged -1 and index 27 is tagged -2.
        ASSERT_EQ((*popUp)->numberOfItems(), 28u);
        EXPECT_EQ((*popUp)->itemAtIndex(0)->tag(), -1);
        EXPECT_EQ((*popUp)->itemAtIndex(27)->tag(), -2);
        // The loop starts at 2 and compares each item with the one before it, so the tags of
        // indices 1 to 26 must rise strictly. The two negative end tags are left out.
        for (std::size_t i = 2; i < 27; ++i) {
            EXPECT_GT((*popUp)->itemAtIndex(i)->tag(), (*popUp)->itemAtIndex(i - 1)->tag());
        }
    }
}

// Does not launch in SetUp, so that values can be stored before launch as an earlier version would
// have left them.
class PreferencesWindowMigrated : public PreferencesWindow {
protected:
    bool launchesInSetUp() const override { return false; }
};

// Index 27 is the last item. Both positions must be selected, and the stored values must not be
// rewritten.
TEST_F(PreferencesWindowMigrated, EveryPositionAnEarlierVersionStoredLoadsAndStays) {
    store("Show Welcome Window", 0);
    store("Default Duration", 23);
    store("StartNewSessionHotkeyDuration", 27);
    launch();
    EXPECT_EQ(app().general().controls.defaultDuration->indexOfSelectedItem(), 23);
    EXPECT_EQ(app().hotkeys().startDurationMenu->indexOfSelectedItem(), 27);
    EXPECT_EQ(stored("Default Duration"), Value(23));
    EXPECT_EQ(stored("StartNewSessionHotkeyDuration"), Value(27));
}

TEST_F(PreferencesWindow, EveryCheckboxStoresItsStateAndItsDependentsFollow) {
    // Holds the keys whose box has already been clicked, so that each box is toggled once over all
    // the rounds.
    std::set<std::string_view> changed;
    // The boxes of the status item's, the switch's and the sessions' settings,
    // then those bound to a feature's settings.
    const StatusMenu& status = app().status();
    std::vector<std::pair<std::string_view, ui::Button*>> boxes{
        {status.use24HourClock.key(), status.pAppr_Use24Clock.get()},
        {app().triggers().enabled.key(), app().triggers().enableBox.get()},
        {status.lowerIconOpacity.key(), status.pAppr_LowIconOpac.get()},
        {status.managePadding.key(), status.pAppr_StatusItemPad.get()},
        {status.showTime.key(), status.pAppr_ShowTimeBar.get()},
        {status.showDetails.key(), status.pAppr_ShowSessDetails.get()},
        {status.showSeconds.key(), status.pAppr_StatusTitleInclSecs.get()},
        {app().general().endOnForcedSleep.key(), app().general().controls.endOnForcedSleep.get()}};
    const CursorMover& mover = app().cursorMover();
    boxes.emplace_back(mover.moves.key(), mover.controls.moves.get());
    boxes.emplace_back(mover.stopWhenAway.key(), mover.controls.stopWhenAway.get());
    // Some boxes are usable only once another is ticked, and each Sessions
    // group only while it is shown: a few rounds reach them all.
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(user().clickSegment(*app().prefs().pSess_PrefsPicker, round % 2));
        for (const auto& [key, control] : boxes) {
            ui::Button& box = *control;
            if (changed.contains(key) || !box.isEnabled() || box.isHiddenOrHasHiddenAncestor()) continue;
            const int before = box.state();
            if (!user().click(box)) continue;
            SCOPED_TRACE(std::string(key));
            EXPECT_NE(box.state(), before);
            // The stored integer must equal the new state. A missing key reads as -1 and so fails.
            EXPECT_EQ(stored(key).integerOr(-1), box.state());
            changed.insert(key);
            // Leave the parents ticked, so their dependents become usable.
            if (box.state() == ui::ControlState::Off) user().click(box);
        }
    }
    // Every box must have been reached within four rounds. The loop below names any that were not.
    EXPECT_EQ(changed.size(), boxes.size());
    for (const auto& [key, control] : boxes) {
        if (!changed.contains(key)) ADD_FAILURE() << "not reachable: " << key;
    }

    // A dependent control follows its parent.
    user().click(*app().closedDisplay().controls.playTone);
    const bool toneOn = app().closedDisplay().controls.playTone->state() == ui::ControlState::On;
    // The repeat-tone box is enabled exactly when the play-tone box is on, whichever state the
    // click left.
    EXPECT_EQ(app().closedDisplay().controls.repeatTone->isEnabled(), toneOn);
}

TEST_F(PreferencesWindow, EveryPopUpAndSliderStoresItsValue) {
    // The sliders are usable once the boxes they belong to are ticked.
    ASSERT_TRUE(show("1Sessions"));
    // This box is ticked on the Sessions pane before segment 1 is picked, because the sliders are
    // usable only once their boxes are on.
    ASSERT_TRUE(user().click(*app().lowBattery().controls.endOnLowBattery));
    ASSERT_TRUE(user().clickSegment(*app().prefs().pSess_PrefsPicker, 1));
    for (const auto& box : {app().cursorMover().controls.moves, app().status().pAppr_StatusItemPad}) {
        if (box->state() == ui::ControlState::Off) {
            ASSERT_TRUE(user().click(*box));
        }
    }
    const CursorMover& mover = app().cursorMover();
    std::vector<std::pair<std::string_view, ui::Slider*>> sliders{{mover.smoothness.key(), mover.controls.smoothness.get()}};
    sliders.emplace_back(app().status().padding.key(), app().status().pAppr_StatusItemPadSldr.get());
    for (const auto& [key, control] : sliders) {
        SCOPED_TRACE(std::string(key));
        ui::Slider& slider = *control;
        // A slider inside the hidden Sessions group is reached by flipping the segment: 1 -
        // selected turns 0 into 1 and 1 into 0.
        if (slider.isHiddenOrHasHiddenAncestor()) {
            ASSERT_TRUE(user().clickSegment(*app().prefs().pSess_PrefsPicker, 1 - app().prefs().pSess_PrefsPicker->selectedSegment()));
        }
        ASSERT_TRUE(slider.isEnabled());
        // The minimum plus one is a value inside the range that differs from the minimum, and it
        // is stored as an integer.
        const double target = slider.minValue() + 1;
        ASSERT_TRUE(user().slide(slider, target));
        EXPECT_EQ(stored(key).integerOr(-1), static_cast<int64_t>(target));
    }
    const StatusMenu& status = app().status();
    for (const auto& [key, control] : {std::pair{status.iconStyle.key(), status.pAppr_IconStyle.get()},
                                       std::pair{status.titleFormat.key(), status.pAppr_StatusTitleFormat.get()},
                                       std::pair{status.titleFontSize.key(), status.pAppr_statusTitleFontSz.get()}}) {
        SCOPED_TRACE(std::string(key));
        ui::PopUpButton& popUp = *control;
        const int64_t last = static_cast<int64_t>(popUp.numberOfItems()) - 1;
        // The last item is chosen, or the one before it when the last item is a separator. These
        // pop-ups store the chosen index.
        const int64_t target = popUp.itemAtIndex(static_cast<std::size_t>(last))->isSeparatorItem() ? last - 1 : last;
        if (popUp.isEnabled() && user().choose(popUp, target)) {
            EXPECT_EQ(stored(key), Value(target));
        }
    }
    // Pop-ups stored by the selected item's tag.
    for (const auto& [key, control] : {std::pair{mover.interval.key(), mover.controls.interval.get()},
                                       std::pair{mover.startDelay.key(), mover.controls.startDelay.get()},
                                       std::pair{mover.stopDelay.key(), mover.controls.stopDelay.get()}}) {
        SCOPED_TRACE(std::string(key));
        ui::PopUpButton& popUp = *control;
        // These pop-ups store the tag of the chosen item, not its index, so the last item's tag is
        // read first.
        const int64_t tag = popUp.itemAtIndex(popUp.numberOfItems() - 1)->tag();
        if (popUp.isEnabled() && user().choose(popUp, static_cast<int64_t>(popUp.numberOfItems()) - 1)) {
            EXPECT_EQ(stored(key).integerOr(-1), tag);
        }
    }
}

// The way back after "Do not ask again" and to the defaults of everything:
// two buttons of the General pane, each clicked by a person, each confirmed.
TEST_F(PreferencesWindow, TheGeneralPanesResetButtonsResetWarningsAndAskBeforeResettingEverything) {
    ASSERT_TRUE(show("0General"));
    // Searches only the General pane's direct subviews for a button whose action has the given
    // name, and returns nullptr when there is none.
    const auto buttonSending = [&](std::string_view action) -> ui::Button* {
        for (const auto& view : app().prefs().prefsGenView->subviews()) {
            auto* button = dynamic_cast<ui::Button*>(view.get());
            if (button != nullptr && button->action().name == action) return button;
        }
        return nullptr;
    };
    ui::Button* warnings = buttonSending("resetAllWarnings:");
    ui::Button* everything = buttonSending("askToResetAllPrefs:");
    ASSERT_NE(warnings, nullptr);
    ASSERT_NE(everything, nullptr);
    EXPECT_EQ(warnings->title(), "Reset Warnings…");
    EXPECT_EQ(everything->title(), "Reset All Preferences…");
    EXPECT_FALSE(warnings->isHidden() || everything->isHidden());

    // Both warning preferences are set first. The next alert is answered with button 0, which
    // confirms the reset.
    store("Suppress Closed Display Warning", true);
    store("Disable Triggers", 1);
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0));
    ASSERT_TRUE(user().click(*warnings));
    EXPECT_EQ(stored("Suppress Closed Display Warning"), Value(false));
    // The reset sets the closed-display warning back to false and removes the "Disable Triggers"
    // key entirely.
    EXPECT_FALSE(defaults().contains("Disable Triggers"));
    ASSERT_FALSE(user().alertsShown().empty());
    EXPECT_EQ(user().alertsShown().back()->messageText(), sim().strings->localized("warn_diag_reset_conf_title"));

    // Everything: a question on a sheet first; Cancel keeps every preference.
    store("Last Selected App", "Editor");
    // Resetting everything first asks on a sheet. Answering with button 1 cancels, so the stored
    // app name stays and saving is still allowed.
    ASSERT_TRUE(user().click(*everything));
    ASSERT_TRUE(app().prefs().prefsWindow->attachedSheet());
    EXPECT_EQ(user().alertsShown().back()->messageText(), sim().strings->localized("prefs_reset_conf_body"));
    ASSERT_TRUE(user().answerSheet(*app().prefs().prefsWindow, 1));
    EXPECT_EQ(stored("Last Selected App"), Value("Editor"));
    EXPECT_TRUE(app().preferences().allowPrefsSave);
}

}  // namespace
