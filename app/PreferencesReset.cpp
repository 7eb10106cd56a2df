// Resetting every stored preference: asked on a sheet of the preferences
// window; once confirmed, saving is blocked for the rest of the run, the
// store is emptied and the program starts anew with the registered defaults.
// The trigger and drive lists still in memory are written back by the quit
// sequence, so those two survive a reset.

#include <string>
#include <vector>

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Alert.h"
#include "features/screen_lock/ScreenLock.h"
#include "interface/debug/DebugScope.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

namespace {

constexpr double kResetRelaunchDelay = 1.0;


}  // namespace

void PreferenceStore::askToResetAllPrefs(platform::Object*) {
    DebugScope scope(*app_.debugConsole_, "askToResetAllPrefs");
    platform::ui::Application& application = *app_.platform().application;
    // Asked again while the question is up: the sheet on screen answers for both.
    if (resetPrefsAlert && resetPrefsAlert->isUp()) return;
    auto alert = std::make_shared<platform::ui::Alert>(application);
    // The message is the body key's text, the question; the title key's text,
    // what a reset does, is the smaller text below it.
    alert->setMessageText(app_.windows().localizedText("prefs_reset_conf_body"));
    alert->setInformativeText(app_.windows().localizedText("prefs_reset_conf_title"));
    alert->addButtonWithTitle(app_.windows().localizedText("gen_use_continue"));
    alert->addButtonWithTitle(app_.windows().localizedText("gen_use_cancel"))->setKeyEquivalent("\x1b");
    resetPrefsAlert = alert;
    application.activate(true);
    if (!alert->beginSheetModal(app_.prefs().prefsWindow,
                                [this](int64_t response) { resetPrefsSheetCompletion(response); })) {
        app_.platform().log->write("The reset question could not be shown on the preferences window");
        resetPrefsAlert.reset();
    }
}

void PreferenceStore::resetPrefsSheetCompletion(int64_t response) {
    if (resetPrefsAlert && resetPrefsAlert->window()) {
        resetPrefsAlert->window()->orderOut();
    }
    resetPrefsAlert.reset();
    if (response != platform::ui::AlertResponse::FirstButton) {
        app_.windows().endAnySheet(&app_);
        return;
    }
    allowPrefsSave = false;
    if (app_.defaults != nullptr) {
        // Controls bound to settings store a choice themselves: the store
        // refuses them, so that nothing reaches it before the relaunch.
        app_.defaults->refuseSettings();
        std::vector<std::string> keys;
        for (const auto& [key, value] : app_.defaults->dictionaryRepresentation()) {
            keys.push_back(key);
        }
        for (const auto& key : keys) {
            app_.defaults->removeObject(key);
        }
        // Written at once: the program that starts next reads the file.
        app_.defaults->synchronize();
    }
    relaunchAfterDelay(kResetRelaunchDelay);
}
