// The question offered on the first start after an upgrade, and the paths
// of its answers: convert, reset, back up first (then ask again) or quit.

#include <cstdlib>
#include <memory>

#include "app/PreferenceStore.h"
#include "app/windows/WindowControl.h"
#include "platform/Platform.h"
#include "app/KorvPrefsConverter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/Workspace.h"

namespace {

// Used to find running copies of the app, the first of which is activated with the question.
constexpr const char* kBundleIdentifier = "com.qz.Korvane";
// Removed from the store after a conversion.
constexpr const char* kMarkerKey = "Enable Verbose Logging";
// The name suggested in the backup panel.
constexpr const char* kBackupFileName = "Korvane3Preferences.plist";
// Delay before the relaunch after converting or resetting.
constexpr double kMigrationRelaunchDelay = 1.0;
// Delay before asking again after a backup.
constexpr double kAskAgainDelay = 0.5;

// Taken as the runModal results for the first three buttons, in the order added; any other result
// quits.
enum Answer : int64_t { Migrate = 1000, Reset = 1001, BackUp = 1002 };


}  // namespace

// Each call builds a new alert, because the question can come back after a backup.
void KorvPrefsConverter::askToConvertKorv3Prefs() {
    platform::Platform& platform = controller_.platform();
    platform::ui::Application& application = *platform.application;
    platform::UserDefaults& defaults = *platform.defaults;

    if (!application.isAttended()) {
        // Cancelling the question would quit at every start without a word of why.
        platform.log->write(
            "Preferences of the previous version of Korvane were found. Converting them needs an answer that "
            "nobody can give here, without a desktop. Start Korvane once on the desktop to convert them; until "
            "then it quits at start. The preferences were left as they are");
        application.setExitStatus(EXIT_FAILURE);
        application.terminate(&controller_);
        return;
    }

    auto alert = std::make_shared<platform::ui::Alert>(application);
    // The order here fixes which Answer each button returns: migrate, reset, back up, quit.
    for (const char* key : {"korv3_prefs_cnvrt_bttn_migrate", "korv3_prefs_cnvrt_bttn_reset",
                            "korv3_prefs_cnvrt_bttn_backup", "korv3_prefs_cnvrt_bttn_quit"}) {
        alert->addButtonWithTitle(controller_.windows().localizedText(key));
    }
    alert->setMessageText(controller_.windows().localizedText("ww1_lbl_welcome"));
    alert->setInformativeText(controller_.windows().localizedText("korv3_prefs_cnvrt_message"));

    // Without a workspace only this application is activated.
    if (platform.workspace) {
        const auto running = platform.workspace->runningApplicationsWithBundleIdentifier(kBundleIdentifier);
        if (!running.empty()) {
            platform.workspace->activate(*running.front());
        }
    }
    application.activate(true);

    switch (alert->runModal()) {
        case Migrate:
            // After converting, the marker key is removed and the store flushed before the
            // relaunch.
            convertKorv3Prefs();
            defaults.removeObject(kMarkerKey);
            defaults.synchronize();
            relaunchAfterDelay(kMigrationRelaunchDelay);
            break;
        case Reset:
            // Saving is blocked first so nothing writes the store back. Then each key listed in
            // the dictionary representation is removed.
            controller_.preferences().blockPreferencesSaving();
            for (const auto& [key, value] : defaults.dictionaryRepresentation()) {
                defaults.removeObject(key);
            }
            // The relaunch ends this process: the emptied store must be on disk first.
            defaults.synchronize();
            relaunchAfterDelay(kMigrationRelaunchDelay);
            break;
        case BackUp: {
            // Shared, as every panel a front end draws: it keeps what it presents.
            const auto panel = std::make_shared<platform::ui::SavePanel>(application);
            panel->setMessage(controller_.windows().localizedText("korv3_prefs_cnvrt_backup_title"));
            panel->setNameFieldStringValue(kBackupFileName);
            // The response and chosen location go to the completion, which asks the question
            // again.
            const int64_t response = panel->runModal();
            prefsBackupPanelCompletion(response, panel->url());
            break;
        }
        default:
            // The quit button and any unexpected result end the app.
            application.terminate(&controller_);
            break;
    }
}

// Copies the store file to the chosen path when the panel was confirmed, reports the outcome in an
// alert, then asks again. A cancelled panel asks again at once.
void KorvPrefsConverter::prefsBackupPanelCompletion(int64_t response, const std::string& chosenPath) {
    platform::Platform& platform = controller_.platform();
    // The delayed question keeps this converter alive until it runs.
    auto askAgain = [&platform, self = std::static_pointer_cast<KorvPrefsConverter>(weak_from_this().lock())] {
        if (self) {
            platform.runLoop->performAfterDelay(kAskAgainDelay, [self] { self->askToConvertKorv3Prefs(); });
        }
    };
    if (response != platform::ui::PanelResponse::OK) {
        askAgain();
        return;
    }

    // An empty chosen path counts as a failure without any copy being tried.
    const bool copied = !chosenPath.empty() && platform::files::copy(preferencesFilePath(), chosenPath, true);
    if (!copied) {
        platform.log->write("The preferences could not be backed up");
    }
    auto alert = std::make_shared<platform::ui::Alert>(*platform.application);
    alert->addButtonWithTitle(controller_.windows().localizedText("alert_ok_button_title"));
    alert->setMessageText(
        controller_.windows().localizedText(copied ? "korv3_prefs_cnvrt_backedup" : "korv3_prefs_cnvrt_backup_failed"));
    alert->setInformativeText(controller_.windows().localizedText("korv3_prefs_cnvrt_ask"));
    // Only a failure gets the critical style; both outcomes then ask again.
    if (!copied) {
        alert->setAlertStyle(platform::ui::AlertStyle::Critical);
    }
    platform.application->activate(true);
    alert->runModal();
    askAgain();
}

// The file behind the defaults store, which is what the backup copies.
std::string KorvPrefsConverter::preferencesFilePath() const { return controller_.platform().defaults->path().string(); }

// Handed to the preference store.
void KorvPrefsConverter::relaunchAfterDelay(double delay) { controller_.preferences().relaunchAfterDelay(delay); }
