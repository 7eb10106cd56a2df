// Every way a person starts a session, pressed so that it starts nothing: the
// session already running goes on untouched (same kind, same countdown, no end
// sound), and the person is told why nothing started.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/SessionStartCode.h"
#include "features/running_apps/RunningApps.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/layout/InterfaceLayout.h"
#include "interface/status/StatusMenu.h"
#include "interface/windows/ShowWindowTag.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/system/ScriptingBridge.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "interface/layout/LayoutContext.h"
#include "platform/ui/Button.h"

namespace {

using platform::sim::ScriptedUser;

// Helpers that reach the starts through the controls a person would use, not by calling the
// session code directly.
class StartThatStartsNothing : public SessionFixture {
protected:
    // Finds the control in the picker view that sends selectRunningApp:; returns false when that
    // control is missing, is not a Button or cannot be clicked, so the caller's ASSERT reports it.
    bool clickPickerStart() {
        const auto start = layout::buttonSending(app().runningApps().runningAppView.get(), "selectRunningApp:");
        auto* button = dynamic_cast<platform::ui::Button*>(start.get());
        return button != nullptr && user().click(*button);
    }
    // Looks the item up by its localized title; returns false when there is no such item, or when
    // the menu will not open or the item cannot be chosen.
    bool chooseStatusMenuItem(const char* titleKey) {
        const auto item = app().status().statusMenu->itemWithTitle(sim().strings->localized(titleKey));
        return item && user().openMenu(app().status().statusMenu) && user().chooseItem(item);
    }
};

TEST_F(StartThatStartsNothing, KeepsTheRunningSessionAndSaysWhy) {
    struct Case {
        const char* press;
        std::function<void()> act;
        const char* toldBy;  // the alert's title; nullptr where a beep answers or the person cancelled
    };
    // Each case leaves the running session in place; toldBy is checked only where an alert is
    // expected.
    const Case cases[] = {
        {"the application picker's Start with no row chosen",
         [this] {
             ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowRunningApps));
             // The answer is queued before the click because the alert appears during the click.
             user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
             ASSERT_TRUE(clickPickerStart());
         },
         "alert_app_select_title"},
        {"a double click below the application picker's rows",
         [this] {
             ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowRunningApps));
             user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
             // Row -1 is the double click below the picker's rows.
             ASSERT_TRUE(user().doubleClickRow(*app().runningApps().runningAppTable, -1));
         },
         "alert_app_select_title"},
        {"the custom-duration popover's Start with no time",
         [this] {
             ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowOtherTime));
             ASSERT_TRUE(user().type(*app().customDuration().hours, "0"));
             // Zero hours and empty minutes leave no time to start, and a beep answers the press
             // rather than an alert.
             ASSERT_TRUE(user().type(*app().customDuration().minutes, ""));
             ASSERT_TRUE(user().click(*app().customDuration().startButton));
         },
         nullptr},
        {"the download's limit question cancelled",
         [this] {
             store("Show Download Timeout", true);
             // The second button of the limit question is the cancel in this case.
             user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(1));
             ASSERT_TRUE(chooseStatusMenuItem("statbar_mi_download"));
         },
         nullptr},
        {"the download's file chooser cancelled",
         [this] {
             store("Show Download Timeout", false);
             // The panel is answered with no choice and no files, that is, the chooser is
             // cancelled.
             user().answerNextPanel({false, {}});
             ASSERT_TRUE(chooseStatusMenuItem("statbar_mi_download"));
         },
         nullptr},
        {"a script's start whose options make no session",
         [this] {
             user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
             // A duration of 0 with display sleep not allowed makes no session; the failure alert
             // takes the queued answer.
             sim().scripting->perform({"start new session", {{{"duration", "0"}, {"displaySleepAllowed", "no"}}}});
             // Lets the script's work and its alert finish before the checks run.
             sim().runLoop->runUntilIdle();
         },
         "alert_applescript_fail_title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        // Each case begins with its own 600 s countdown.
        start(600);
        advance(0.2);  // past the start sound's debounce
        // Baselines, so only the sound and alert caused by this press are counted.
        const size_t ends = sounds("end");
        const size_t alerts = user().alertsShown().size();
        c.act();
        EXPECT_TRUE(active());
        EXPECT_EQ(session().timeRemaining(), 600) << "still the countdown that was running";
        // The press must not have turned the running session into an app-based or download
        // session.
        EXPECT_FALSE(session().isAppBased() || session().isDownload());
        EXPECT_EQ(sounds("end"), ends) << "nothing ended";
        if (c.toldBy != nullptr) {
            ASSERT_EQ(user().alertsShown().size(), alerts + 1);
            EXPECT_EQ(user().alertsShown().back()->messageText(), sim().strings->localized(c.toldBy));
        }
        // A leftover answer would be taken by the next case's questions and skew its result.
        EXPECT_EQ(user().pendingAnswers(), 0u) << "every question the press raised was asked";
        // Ends the session and closes both popovers so that the next case opens them from scratch.
        app().sessions().killSession();
        app().runningApps().runningAppsPopover->close();
        app().customDuration().popover->close();
    }
}

// With a session running, the picker's refusal says that it goes on.
TEST_F(StartThatStartsNothing, ThePickersAlertSaysTheRunningSessionGoesOn) {
    // Queues the answer, opens the picker, presses Start with no row chosen and returns the body
    // of the latest alert, or an empty string when no alert was shown.
    const auto bodyAfterPressing = [this] {
        user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
        EXPECT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowRunningApps));
        EXPECT_TRUE(clickPickerStart());
        return user().alertsShown().empty() ? std::string() : user().alertsShown().back()->informativeText();
    };
    // With no session running, the plain body is shown.
    EXPECT_EQ(bodyAfterPressing(), sim().strings->localized("alert_app_select_body"));
    start(SessionStartIndefinite);
    // With a session running, the body instead says that the session is kept.
    EXPECT_EQ(bodyAfterPressing(), sim().strings->localized("alert_app_select_body_session_kept"));
    // After the alert the picker is shown again so that the person can choose a row.
    EXPECT_TRUE(app().runningApps().runningAppsPopover->isShown()) << "the picker opens again for the choice";
}

}  // namespace
