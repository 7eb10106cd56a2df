// Resetting every stored preference: asked on a sheet of the preferences
// window; once confirmed, saving is blocked for the rest of the run, the
// store is emptied and the program starts anew with the registered defaults.
// The trigger and drive lists still in memory are written back by the quit
// sequence, so those two survive a reset.

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "features/screen_lock/ScreenLock.h"
#include "interface/debug/DebugScope.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

namespace {

constexpr double kResetRelaunchDelay = 1.0;


}  // namespace

void AppDelegate::askToResetAllPrefs(platform::Object*) {
    DebugScope scope(*debugConsole_, "askToResetAllPrefs");
    platform::ui::Application& application = *platform().application;
    auto alert = std::make_shared<platform::ui::Alert>(application);
    // The message is the body key's text, the question; the title key's text,
    // what a reset does, is the smaller text below it.
    alert->setMessageText((*this).localizedText("prefs_reset_conf_body"));
    alert->setInformativeText((*this).localizedText("prefs_reset_conf_title"));
    alert->addButtonWithTitle((*this).localizedText("gen_use_continue"));
    alert->addButtonWithTitle((*this).localizedText("gen_use_cancel"))->setKeyEquivalent("\x1b");
    resetPrefsAlert = alert;
    application.activate(true);
    if (!alert->beginSheetModal(prefs().prefsWindow, [this](int64_t response) { resetPrefsSheetCompletion(response); })) {
        platform().log->write("The reset question could not be shown on the preferences window");
        resetPrefsAlert.reset();
    }
}

void AppDelegate::resetPrefsSheetCompletion(int64_t response) {
    if (resetPrefsAlert && resetPrefsAlert->window()) {
        resetPrefsAlert->window()->orderOut();
    }
    resetPrefsAlert.reset();
    if (response != platform::ui::AlertResponse::FirstButton) {
        endAnySheet(this);
        return;
    }
    allowPrefsSave = false;
    if (defaults != nullptr) {
        // Controls bound to settings store a choice themselves: the store
        // refuses them, so that nothing reaches it before the relaunch.
        defaults->refuseSettings();
        std::vector<std::string> keys;
        for (const auto& [key, value] : defaults->dictionaryRepresentation()) {
            keys.push_back(key);
        }
        for (const auto& key : keys) {
            defaults->removeObject(key);
        }
        // Written at once: the program that starts next reads the file.
        defaults->synchronize();
    }
    relaunchAfterDelay(kResetRelaunchDelay);
}
