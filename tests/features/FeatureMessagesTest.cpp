// The features' messages, questions and file choosers reach the person through
// the controller: each comes up as the program's alert, with the program
// brought in front of the others first.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "features/downloads/DownloadSession.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/notifications/Notifications.h"
#include "features/screen_lock/ScreenLock.h"
#include "platform/sim/SimDriveFolders.h"
#include "platform/sim/SimLoginSession.h"
#include "platform/ui/Application.h"
#include "tests/app/SessionFixture.h"

namespace {

using Answer = platform::sim::ScriptedUser::AlertAnswer;

// The fixture launches the controller and gives it a scripted user, so every alert and panel below
// is answered from queued answers.
class FeatureMessages : public SessionFixture {};

// Each case puts the program in the background first and then checks three things: the action
// brought it in front, used every queued answer, and showed exactly one alert of its title or none
// at all.
TEST_F(FeatureMessages, EachComesUpInFrontWithItsTitle) {
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* alertTitle;  // nullptr: a chooser or the menu, no alert
    };
    const Case cases[] = {
        {"a lock the desktop refuses",
         [this] {
             // With locking refused, lock() cannot succeed and reports the failure with an alert.
             sim().system().loginSession->setCanLock(false);
             user().answerNextAlert(Answer::pressing(0));
             app().screenLock().lock();
         },
         "alert_lck_scrn_fail_title"},
        {"a sound that could not be copied",
         [this] {
             // The chosen sound does not exist, so copying it fails.
             user().answerNextPanel({true, {"/nowhere/missing.wav"}});
             user().answerNextAlert(Answer::pressing(0));
             app().notifications().addNewSound();
         },
         "error_generic_went_wrong_title"},
        {"a drive that cannot be written",
         [this] {
             auto& drives = *sim().system().driveFolders;
             // The folder is registered and mounted but not writable, so adding it fails with the
             // write error.
             drives.addFolder("/media/user/Locked/", {.volume = "Locked", .writable = false});
             drives.mount("Locked");
             user().answerNextPanel({true, {"/media/user/Locked"}});
             user().answerNextAlert(Answer::pressing(0));
             app().rizorAvude().addDrive();
         },
         "drive_alive_write_err_title"},
        {"a folder that gives no bookmark",
         [this] {
             // "/media/user/Gone" was never added to the drive folders, so two alerts come up.
             // Only the second carries the generic title.
             user().answerNextPanel({true, {"/media/user/Gone"}});
             user().answerNextAlert(Answer::pressing(0));  // not on a local volume
             user().answerNextAlert(Answer::pressing(0));
             app().rizorAvude().addDrive();
         },
         "error_generic_went_wrong_title"},
        {"the download limit question",
         [this] {
             // With the question on, pressing its second button declines, so chooseFile returns
             // false without a panel.
             store("Show Download Timeout", true);
             user().answerNextAlert(Answer::pressing(1));
             EXPECT_FALSE(app().downloadSession().chooseFile());
         },
         "file_dwnld_title"},
        {"the download file chooser",
         [this] {
             // With the question off, the panel comes straight up, and cancelling it returns
             // false.
             store("Show Download Timeout", false);
             user().answerNextPanel({false, {}});
             EXPECT_FALSE(app().downloadSession().chooseFile());
         },
         nullptr},
        {"the sound chooser",
         [this] {
             user().answerNextPanel({false, {}});
             app().notifications().addNewSound();
         },
         nullptr},
        {"the menu's hotkey",
         [this] { app().hotkeys().toggleStatusMenu(); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deactivating first means the activation seen afterwards can only come from the action.
        sim().application->deactivate();
        ASSERT_FALSE(sim().application->isActive());
        const std::size_t shownBefore = user().alertsShown().size();
        // The counts are taken before each case because alerts accumulate across cases in one
        // fixture.
        const std::size_t titledBefore = c.alertTitle ? alertsTitled(c.alertTitle) : 0;
        c.act();
        EXPECT_TRUE(sim().application->isActive());
        EXPECT_EQ(user().pendingAnswers(), 0u) << "every alert and panel expected came up";
        if (c.alertTitle) {
            EXPECT_EQ(alertsTitled(c.alertTitle), titledBefore + 1);
        } else {
            // Cases without a title must add no alert at all.
            EXPECT_EQ(user().alertsShown().size(), shownBefore);
        }
    }
}

}  // namespace
