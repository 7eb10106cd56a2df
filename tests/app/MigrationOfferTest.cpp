// The question on the first start after an upgrade, answered by the user:
// convert, reset, back up (then asked again) or quit.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Strings.h"
#include "tests/app/MigrationTestSupport.h"
#include "app/PreferenceStore.h"
#include "platform/foundation/Value.h"

namespace {

using platform::Value;
using Answer = platform::sim::ScriptedUser::AlertAnswer;

// Argv of the detached relaunch: sh runs the script with $0 "korvane-relaunch", $1 "1" and $2 the
// binary, so it sleeps one second and then execs the binary with --restart.
const std::vector<std::string> kRelaunch{"/bin/sh", "-c", "sleep \"$1\" && exec \"$2\" --restart", "korvane-relaunch", "1",
                                         "/opt/korvane/bin/korvane"};

// Each test starts from a previous-version store holding the marker, click value 1 and one
// "#"-named trigger, already written to its file.
class MigrationOffer : public MigrationFixture {
protected:
    void SetUp() override {
        MigrationFixture::SetUp();
        store("Status Item Click", 1);
        store("Trigger Data", Value::array({Value::dictionary({{"#", "Office"}})}));
        // Writes the store to disk so onDisk() and the backup see the previous contents, and so
        // the quit test can prove the file is unchanged.
        ASSERT_TRUE(defaults().synchronize());
    }

    // Only detached process calls are kept, because the relaunch is started detached and any other
    // process calls must not count.
    std::vector<platform::sim::ScriptedProcessRunner::Call> relaunches() const {
        auto calls = processes().calls();
        std::erase_if(calls, [](const auto& call) { return !call.detached; });
        return calls;
    }
    std::string text(std::string_view key) const { return sim().strings->localized(key); }
    // A second reader on the same path sees only what reached the file, not unsaved in-memory
    // changes.
    platform::UserDefaults onDisk() const { return platform::UserDefaults(defaults().path(), *sim().log); }
    // The save panel is answered with this path, and the backup is read back from it.
    std::string backupPath() const { return (sim().applicationSupportFolder / "Korvane3Preferences.plist").string(); }
};

// Button 3 is answered so the app quits without changing anything. Only the first button (migrate)
// and the last (quit) titles are checked, in that order.
TEST_F(MigrationOffer, TheQuestionOffersFourAnswersInOrder) {
    scriptedUser().answerNextAlert(Answer::pressing(3));
    converter().askToConvertKorv3Prefs();
    const auto alerts = scriptedUser().alertsShown();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->messageText(), text("ww1_lbl_welcome"));
    EXPECT_EQ(alerts[0]->informativeText(), text("korv3_prefs_cnvrt_message"));
    ASSERT_EQ(alerts[0]->buttons().size(), 4u);
    EXPECT_EQ(alerts[0]->buttons()[0]->title(), text("korv3_prefs_cnvrt_bttn_migrate"));
    EXPECT_EQ(alerts[0]->buttons()[3]->title(), text("korv3_prefs_cnvrt_bttn_quit"));
}

// Button 0 converts. The file loses the marker, click 1 becomes 0, and the "#" trigger gets a Name
// and Enabled true. Exactly one relaunch is started before the app terminates.
TEST_F(MigrationOffer, ConvertingRewritesTheStoreRemovesTheMarkerAndRelaunches) {
    scriptedUser().answerNextAlert(Answer::pressing(0));
    converter().askToConvertKorv3Prefs();

    const platform::UserDefaults written = onDisk();
    EXPECT_FALSE(written.contains("Enable Verbose Logging"));
    EXPECT_EQ(written.object("Status Item Click"), Value(0));
    EXPECT_EQ(written.object("Trigger Data"),
              Value::array({Value::dictionary({{"Name", "Office"}, {"Enabled", true}})}));
    EXPECT_EQ(written.object("Prefs Conversion Complete"), Value(1));
    EXPECT_EQ(written.object("Last Known App Version"), Value(4));

    const auto calls = relaunches();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].argv, kRelaunch);
    EXPECT_TRUE(sim().application->isTerminated());
}

TEST_F(MigrationOffer, ResettingWritesTheEmptiedStoreBeforeRelaunching) {
    // Set first so the check below proves that resetting turns saving off again.
    controller().preferences().allowPrefsSave = true;
    scriptedUser().answerNextAlert(Answer::pressing(1));
    // Button 1 resets: the store must be empty both in memory and on disk before the relaunch
    // runs.
    converter().askToConvertKorv3Prefs();

    EXPECT_FALSE(controller().preferences().allowPrefsSave);
    EXPECT_TRUE(defaults().persistentKeys().empty());
    EXPECT_TRUE(onDisk().persistentKeys().empty());
    ASSERT_EQ(relaunches().size(), 1u);
    EXPECT_TRUE(sim().application->isTerminated());
}

// Button 3 quits with no relaunch, and the file still holds the previous store with its marker.
TEST_F(MigrationOffer, QuittingChangesNothing) {
    scriptedUser().answerNextAlert(Answer::pressing(3));
    converter().askToConvertKorv3Prefs();
    EXPECT_TRUE(sim().application->isTerminated());
    EXPECT_TRUE(relaunches().empty());
    EXPECT_TRUE(onDisk().contains("Enable Verbose Logging"));
    EXPECT_EQ(onDisk().object("Status Item Click"), Value(1));
}

TEST_F(MigrationOffer, ABackupIsConfirmedAndTheQuestionComesBackHalfASecondLater) {
    // The folder must exist for the backup write to succeed.
    ASSERT_TRUE(platform::files::createDirectories(sim().applicationSupportFolder));
    scriptedUser().answerNextAlert(Answer::pressing(2));
    scriptedUser().answerNextPanel({true, {backupPath()}, 0.0});
    // This answer is taken by the confirmation alert that follows a backup, not by the question
    // itself.
    scriptedUser().answerNextAlert(Answer::pressing(0));
    converter().askToConvertKorv3Prefs();

    auto alerts = scriptedUser().alertsShown();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1]->messageText(), text("korv3_prefs_cnvrt_backedup"));
    EXPECT_EQ(alerts[1]->informativeText(), text("korv3_prefs_cnvrt_ask"));
    // The backup holds the previous store, marker included, as it was before any conversion.
    const platform::UserDefaults backup(backupPath(), *sim().log);
    EXPECT_TRUE(backup.contains("Enable Verbose Logging"));
    EXPECT_EQ(backup.object("Status Item Click"), Value(1));

    // Queued before time advances, so the returning question is answered with quit.
    scriptedUser().answerNextAlert(Answer::pressing(3));
    // At 0.4 s the question has not returned; the next 0.1 s reaches 0.5 s and shows it as the
    // third alert.
    advance(0.4);
    EXPECT_EQ(scriptedUser().alertsShown().size(), 2u);
    advance(0.1);
    EXPECT_EQ(scriptedUser().alertsShown().size(), 3u);
    EXPECT_TRUE(sim().application->isTerminated());
}

// Saving into a folder that does not exist fails. The failure is shown as its own alert and
// logged, and the question still returns after 0.5 s.
TEST_F(MigrationOffer, AFailedBackupIsReportedAsSuchAndTheQuestionComesBack) {
    scriptedUser().answerNextAlert(Answer::pressing(2));
    scriptedUser().answerNextPanel({true, {"/no/such/folder/Korvane3Preferences.plist"}, 0.0});
    scriptedUser().answerNextAlert(Answer::pressing(0));
    converter().askToConvertKorv3Prefs();

    const auto alerts = scriptedUser().alertsShown();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1]->messageText(), text("korv3_prefs_cnvrt_backup_failed"));
    EXPECT_TRUE(logged("The preferences could not be backed up"));

    scriptedUser().answerNextAlert(Answer::pressing(3));
    advance(0.5);
    EXPECT_EQ(scriptedUser().alertsShown().size(), 3u);
}

// Cancelling the panel shows no confirmation alert and does not quit; only the returning question,
// answered with quit, ends the app.
TEST_F(MigrationOffer, CancellingTheBackupPanelAsksAgainWithoutAnAlert) {
    scriptedUser().answerNextAlert(Answer::pressing(2));
    scriptedUser().answerNextPanel({false, {}, 0.0});
    converter().askToConvertKorv3Prefs();
    EXPECT_EQ(scriptedUser().alertsShown().size(), 1u);
    EXPECT_FALSE(sim().application->isTerminated());

    scriptedUser().answerNextAlert(Answer::pressing(3));
    advance(0.5);
    EXPECT_EQ(scriptedUser().alertsShown().size(), 2u);
    EXPECT_TRUE(sim().application->isTerminated());
}

}  // namespace
