// A person reaches every help topic: for each topic id, a "?" button in the
// built interface sends it, the person opens the window, pane, group or
// popover that holds it, clicks it, and the topic's message is shown.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "features/notifications/Notifications.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/help/KorvHelpMessages.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/windows/PopoverCloseButton.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/app/AppFixture.h"
#include "triggers/record/TriggerRecord.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/ui/View.h"

namespace {

namespace ui = platform::ui;
using platform::Ref;
using platform::sim::ScriptedUser;

// Each helper drives the app through the scripted user and returns the view that should now hold
// help buttons, or nullptr when what it opened is not shown, so a test can tell "not opened" from
// "no button".
class HelpButtons : public AppFixture {
protected:
    // The preferences from the status menu, then the pane's toolbar item.
    Ref<ui::View> pane(const std::string& identifier) {
        user().openMenu(app().status().statusMenu);
        // Tag 101 is the status-menu item that shows the preferences window; the toolbar click
        // then swaps the content view to the named pane, so the content view is read only after
        // it.
        user().chooseItemWithTag(101);
        user().clickToolbarItem(*app().prefs().prefsToolbar, identifier);
        return app().prefs().prefsWindow->contentView();
    }
    Ref<ui::View> sessionsGroup(size_t segment) {
        pane("1Sessions");
        // Segment 0 shows the non-trigger sessions group and any other segment the all-sessions
        // group; the returned view follows the same rule rather than being read from the picker.
        user().clickSegment(*app().prefs().pSess_PrefsPicker, segment);
        return segment == 0 ? app().prefs().pSess_NonTriggerSssnStckVw : app().prefs().pSess_AllSssnStckVw;
    }
    Ref<ui::View> shownByTag(int64_t tag, const Ref<ui::View>& content) {
        // A push button carrying the tag is passed as sender, so showAnyWindow picks what to show
        // from the tag; the content view handed in is returned as given.
        auto sender = ui::Button::push("");
        sender->setTag(tag);
        app().windows().showAnyWindow(sender.get());
        return content;
    }

    // The Triggers pane's + opens the sheet of a new trigger.
    Ref<ui::View> triggerSheet() {
        pane("2Triggers");
        // A click toggles the box, so it is clicked only when not already on; clicking it
        // regardless would turn an enabled box off.
        if (app().triggers().enableBox->state() != ui::ControlState::On) user().click(*app().triggers().enableBox);
        user().clickSegment(*app().triggers().triggerAddRemove, 0);
        const auto& window = app().triggers().triggerEditor.triggerConfigWindow;
        return window->isVisible() ? window->contentView() : nullptr;
    }
    // The sheet's criteria +, then the criterion's item in the menu: the
    // popover shows the criterion's editor.
    Ref<ui::View> criterionEditor(int64_t type) {
        if (!triggerSheet()) return nullptr;
        user().clickSegment(*app().triggers().triggerEditor.triggerConfigAddRemove, 0);
        // Criterion type ids start at 1 while kCriterionTypes starts at 0, so type 1 picks entry
        // 0, whose editorTag names the menu item chosen; type must be 1 or more.
        user().chooseItemWithTag(trigger::kCriterionTypes[static_cast<size_t>(type - 1)].editorTag);
        return app().triggers().triggerConfigPopver->isShown() ? app().triggers().triggerConfigPopverVC->view() : nullptr;
    }

    // A named spot holding help buttons: open reaches it as a person does, and root gives its view
    // tree without opening it, so a topic can be searched for without any clicks.
    struct Place {
        std::string name;
        std::function<Ref<ui::View>(HelpButtons&)> open;
        // Where the place's views are before it is opened.
        std::function<Ref<ui::View>(HelpButtons&)> root;
    };

    std::vector<Place> places() {
        std::vector<Place> places;
        // Each toolbar identifier is paired with the PreferencesWindow member holding that pane's
        // view; open clicks the item and root reads the member through the pointer, so "4Hotkeys"
        // reads prefsHotKeyView.
        for (const auto& [identifier, view] :
             std::vector<std::pair<std::string, Ref<ui::View> PreferencesWindow::*>>{
                 {"0General", &PreferencesWindow::prefsGenView},       {"2Triggers", &PreferencesWindow::prefsTrigView},
                 {"3RizorAvude", &PreferencesWindow::prefsDriveView},  {"4Hotkeys", &PreferencesWindow::prefsHotKeyView},
                 {"5Notifications", &PreferencesWindow::prefsNotifView}, {"6Appearance", &PreferencesWindow::prefsAppearView},
                 {"7Statistics", &PreferencesWindow::prefsStatsView}}) {
            places.push_back({identifier, [id = identifier](HelpButtons& t) { return t.pane(id); },
                              [view](HelpButtons& t) { return t.app().prefs().*view; }});
        }
        // The Sessions pane holds two groups behind its picker, so it gets one place per segment
        // instead of an entry in the pane table above.
        for (size_t segment : {0U, 1U}) {
            places.push_back({"1Sessions segment " + std::to_string(segment),
                              [segment](HelpButtons& t) { return t.sessionsGroup(segment); },
                              [segment](HelpButtons& t) {
                                  return segment == 0 ? t.app().prefs().pSess_NonTriggerSssnStckVw : t.app().prefs().pSess_AllSssnStckVw;
                              }});
        }
        places.push_back({"screen-saver exceptions",
                          [](HelpButtons& t) {
                              t.pane("0General");
                              t.user().click(*t.app().screenSaver().exceptionsButton);
                              // Opening means showing the General pane and clicking its exceptions
                              // button; the result is nullptr unless the popover is then shown.
                              return t.app().screenSaverExceptions().screenSaverExcPopover->isShown() ? t.app().screenSaverExceptions().screenSaverExcPopView : nullptr;
                          },
                          [](HelpButtons& t) { return t.app().screenSaverExceptions().screenSaverExcPopView; }});
        // The running applications view is shown through showAnyWindow with tag -3, the tag its
        // status-menu item also carries.
        places.push_back({"running applications",
                          [](HelpButtons& t) { return t.shownByTag(-3, t.app().runningApps().runningAppView); },
                          [](HelpButtons& t) { return t.app().runningApps().runningAppView; }});
        // The trigger sheet by the list's +; each criterion editor from the
        // sheet's criteria + and the criteria menu.
        places.push_back({"trigger sheet", [](HelpButtons& t) { return t.triggerSheet(); },
                          [](HelpButtons& t) { return t.app().triggers().triggerEditor.triggerConfigWindow->contentView(); }});
        // Each criterion's editor view is captured while places is built, and its root returns
        // that stored view; the App and USB views come from the triggers part, not the editor.
        // Opening builds the sheet and picks the criterion by its type.
        auto& e = app().triggers().triggerEditor;
        for (const auto& [view, type] : std::vector<std::pair<Ref<ui::View>, int64_t>>{
                 {e.triggerType_WLAN, trigger::TriggerTypeWiFi},
                 {e.triggerType_IP, trigger::TriggerTypeIPAddress},
                 {app().triggers().triggerType_App, trigger::TriggerTypeApp},
                 {e.triggerType_Power, trigger::TriggerTypePower},
                 {e.triggerType_Schedule, trigger::TriggerTypeSchedule},
                 {e.triggerType_Display, trigger::TriggerTypeDisplays},
                 {e.triggerType_Volume, trigger::TriggerTypeVolume},
                 {e.triggerType_Audio, trigger::TriggerTypeAudioOutput},
                 {e.triggerType_Bluetooth, trigger::TriggerTypeBluetoothDevice},
                 {e.triggerType_VPN, trigger::TriggerTypeVPN},
                 {app().triggers().triggerType_usbDevice, trigger::TriggerTypeUSBDevice},
                 {e.triggerType_CPU, trigger::TriggerTypeCPU},
                 {e.triggerType_IdleTime, trigger::TriggerTypeIdleTime},
                 {e.triggerType_DNS, trigger::TriggerTypeDNS}}) {
            places.push_back({"criterion editor " + std::to_string(type),
                              [type = type](HelpButtons& t) { return t.criterionEditor(type); },
                              [view = view](HelpButtons&) { return view; }});
        }
        return places;
    }
};

// The button in the view's tree that shows the topic.
ui::Button* helpButtonFor(const ui::View& view, int64_t topic) {
    // The view itself is tested before its subviews, depth first. A match needs the topic as tag
    // and the displayHelpMessage: action, so other buttons with the same tag are passed over;
    // const_cast lets a button found in a const tree be clicked.
    auto* button = dynamic_cast<ui::Button*>(const_cast<ui::View*>(&view));
    if (button != nullptr && button->tag() == topic && button->action().name == "displayHelpMessage:") {
        return button;
    }
    for (const auto& subview : view.subviews()) {
        if (ui::Button* found = helpButtonFor(*subview, topic)) {
            return found;
        }
    }
    return nullptr;
}

// A view's frame in its window's content, through its superviews' frames.
platform::graphics::Rect inContent(const ui::View& view) {
    platform::graphics::Rect rect = view.frame();
    // The loop stops below the topmost view, so the root's own frame is not added: a button at x
    // 10 in a group at x 20 of the content view comes out at x 30.
    for (const ui::View* up = view.superview(); up != nullptr && up->superview() != nullptr; up = up->superview()) {
        rect.x += up->frame().x;
        rect.y += up->frame().y;
    }
    return rect;
}

void collectHelpButtons(const ui::View& view, std::vector<ui::Button*>& found) {
    // Gathers every button that sends displayHelpMessage:, whatever its tag, with the view itself
    // first and then its subviews in order.
    auto* button = dynamic_cast<ui::Button*>(const_cast<ui::View*>(&view));
    if (button != nullptr && button->action().name == "displayHelpMessage:") found.push_back(button);
    for (const auto& subview : view.subviews()) collectHelpButtons(*subview, found);
}

// The "?" on the subject's row, as a person sees it beside the subject.
ui::Button* helpButtonBeside(const ui::View& root, const ui::View& subject) {
    std::vector<ui::Button*> buttons;
    collectHelpButtons(root, buttons);
    const auto row = inContent(subject);
    // The first collected button whose vertical middle falls within the subject's row and whose
    // left edge lies right of the subject's wins. A row at y 100, height 20, takes a button at y
    // 104, height 12, since its middle 110 lies between 100 and 120.
    for (ui::Button* button : buttons) {
        const auto at = inContent(*button);
        const double middle = at.y + at.height / 2;
        if (middle >= row.y && middle <= row.y + row.height && at.x > row.x) return button;
    }
    return nullptr;
}

// The "?" beside a subject explains that subject: its words name what the
// subject offers.
TEST_F(HelpButtons, TheTopicBesideASubjectExplainsThatSubject) {
    // Each char is passed through unsigned char first, because tolower accepts only values an
    // unsigned char can hold, or EOF.
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    struct Case {
        const char* pane;
        Ref<ui::View> subject;  // nullptr: the pane's "More help:" row
        int64_t moreHelpTopic;
        std::vector<std::string> words;
    };
    const auto& endTime = app().general().controls.endTimeCalculation;
    // The first case wants every item title of the end-time pop-up in its topic's text. The third
    // finds the "More help:" row's button by topic 43 and wants the localized quick-preferences
    // header.
    const std::vector<Case> cases{
        {"0General", endTime, 0, endTime->itemTitles()},
        {"5Notifications", app().notifications().controls.onAutoStart, 0, {"launch", "wakes", "trigger"}},
        {"0General", nullptr, 43, {sim().strings->localized("statbar_mi_quick_prefs_header"), "kept"}},
    };
    for (const Case& c : cases) {
        const Ref<ui::View> shown = pane(c.pane);
        ui::Button* button = c.subject ? helpButtonBeside(*shown, *c.subject) : helpButtonFor(*shown, c.moreHelpTopic);
        ASSERT_NE(button, nullptr) << c.pane;
        // The answer is queued before the click, since the click is what shows the alert the
        // scripted user then answers.
        user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
        ASSERT_TRUE(user().click(*button));
        const auto alert = user().alertsShown().back();
        // Title and body are joined and lowered, so a word is found in either part whatever its
        // case.
        const std::string said = lower(alert->messageText() + " " + alert->informativeText());
        for (const std::string& word : c.words) {
            EXPECT_NE(said.find(lower(word)), std::string::npos) << "topic " << button->tag() << " lacks: " << word;
        }
    }
}

TEST_F(HelpButtons, EveryTopicIsShownByAButtonAPersonClicks) {
    // For each topic 1 through 48, the places are rebuilt and the first one whose unopened root
    // holds a button for the topic is then opened for real.
    for (int64_t topic = 1; topic <= 48; ++topic) {
        SCOPED_TRACE("topic " + std::to_string(topic));
        const auto places = this->places();
        const auto place = std::find_if(places.begin(), places.end(), [&](const Place& p) {
            const auto root = p.root(*this);
            return root && helpButtonFor(*root, topic) != nullptr;
        });
        ASSERT_NE(place, places.end()) << "no button shows the topic";
        SCOPED_TRACE(place->name);
        const Ref<ui::View> opened = place->open(*this);
        ASSERT_NE(opened, nullptr) << "not opened";
        ui::Button* button = helpButtonFor(*opened, topic);
        ASSERT_NE(button, nullptr) << "not in what the person opened";
        EXPECT_FALSE(button->isHiddenOrHasHiddenAncestor());
        EXPECT_EQ(button->title(), "?");

        // alertsShown keeps the alerts of earlier topics, so the count is taken first and exactly
        // one new alert must follow the click.
        const auto before = user().alertsShown().size();
        user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
        ASSERT_TRUE(user().click(*button));
        const auto shown = user().alertsShown();
        ASSERT_EQ(shown.size(), before + 1);
        // getMessage is asked for the simulated application's system version; index 0 is compared
        // with the alert's title and index 1 with its body.
        const auto message =
            KorvHelpMessages::getMessage(*sim().strings, sim().application->systemVersion(), topic, true, true);
        EXPECT_EQ(shown.back()->messageText(), message[0]);
        EXPECT_EQ(shown.back()->informativeText(), message[1]);
        EXPECT_EQ(shown.back()->alertStyle(), ui::AlertStyle::Informational) << "explained, not announced as a warning";

        // Whatever this topic opened is closed before the next one: the trigger popover through
        // its close button, any sheet, and both listed popovers, so each place opens from the same
        // state.
        if (app().triggers().triggerConfigPopver->isShown()) user().click(*app().popoverClose().popoverCloseButton);
        app().windows().endAnySheet(&app());
        for (const auto& popover : {app().screenSaverExceptions().screenSaverExcPopover, app().runningApps().runningAppsPopover}) {
            if (popover->isShown()) popover->close();
        }
    }
}

}  // namespace
