// Writing every preference control back to the store, as a whole, whenever
// something asks for it while saving is allowed; and the follow-ups that
// depend on which control asked.

#include <typeinfo>

#include "app/ControllerParts.h"
#include "app/IdleControl.h"
#include "app/PreferenceStore.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "interface/debug/DebugScope.h"
#include "app/DeclaredSettings.h"
#include "features/general/GeneralPreferences.h"
#include "app/WhileAlive.h"
#include "core/ControlReads.h"
#include "core/DurationChoices.h"
#include "core/PreferenceKeys.h"
#include "core/SessionStartCode.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/statistics/SessionStatistics.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/UserDefaults.h"

namespace ui = platform::ui;

namespace {

// Settings store themselves when chosen; the save still writes those the
// window shows, read values included, so that a key that went back to its
// default is held again, in the kind the file has always had.
void writeBack(platform::UserDefaults& store, const SettingDeclaration& declared) {
    if (declared.kind == StoredKind::Flag) {
        store.setInteger(declared.key, store.boolForKey(declared.key) ? 1 : 0);
    } else {
        store.setInteger(declared.key, store.integerForKey(declared.key));
    }
}

void writeControls(ControllerParts& app) {
    platform::UserDefaults& store = *app.defaults;
    for (const SettingDeclaration* declared : declaredSettings()) {
        if (declared->savedWithWindow) {
            writeBack(store, *declared);
        }
    }
    // Two controls hold their values without a setting: their own states are written.
    if (const auto& box = app.statistics().enableBox) {
        store.setInteger(PrefKey::EnableStatistics, box->state());
    }
    if (app.rizorAvude().intervalField) {
        store.setString(PrefKey::DriveWakeInterval, app.rizorAvude().intervalField->stringValue());
    }
}

// Checkboxes and push buttons only: pop-ups, status-bar buttons and other
// controls are buttons too, but their changes need no dependent update.
bool isPlainButton(const platform::Object* sender) {
    return sender != nullptr && typeid(*sender) == typeid(ui::Button);
}

}  // namespace

void PreferenceStore::savePreferences(platform::Object* sender) {
    DebugScope scope(*app_.debugConsole_, "savePreferences");
    if (!allowPrefsSave || app_.defaults == nullptr) {
        return;
    }
    writeControls(app_);
    app_.defaults->synchronize();
    // A changed title form shows at the running count's next second.
    app_.sessions().planSessionTick(true);
    app_.idleControl().followIdleSampling();

    if (isPlainButton(sender)) {
        reactToPrefsChange(sender);
    }

    app_.general_->showEditButton();
    const auto& defaultDuration = app_.general_->controls.defaultDuration;
    if (isSender(sender, defaultDuration) && app_.general_->defaultSessionDuration() == SessionStartCustomDefault) {
        if (app_.defaults->integerForKey(PrefKey::CustomDefaultHours) != 0 &&
            app_.defaults->integerForKey(PrefKey::CustomDefaultMinutes) != 0) {
            app_.general_->retitleCustomDuration();
        } else {
            app_.windows().editDefaultDuration(defaultDuration.get());
        }
    }

    app_.hotkeys_->showEditButton();
    const auto& hotkeyDuration = app_.hotkeys_->startDurationMenu;
    const bool customHotkeyDuration =
        durationAtPosition(app_.hotkeys_->startDuration.get()) == SessionStartCustomDefault;
    if (isSender(sender, hotkeyDuration) && customHotkeyDuration &&
        (app_.defaults->integerForKey(PrefKey::CustomHotkeyHours) == 0 ||
         app_.defaults->integerForKey(PrefKey::CustomHotkeyMinutes) == 0)) {
        app_.windows().editDefaultDuration(hotkeyDuration.get());
    }
}

void PreferenceStore::writePreferencesAfterChanges() {
    if (app_.defaults == nullptr) {
        return;
    }
    app_.defaults->addChangeObserver(whileAlive(app_, [](ControllerParts& app) {
        // Written at once: a choice is on disk the moment it is made, so a crash
        // right after loses nothing. A write's own notices do not write again.
        if (app.preferences().preferencesWriting || !app.preferences().allowPrefsSave) {
            return;
        }
        app.preferences().preferencesWriting = true;
        app.defaults->synchronize();
        app.preferences().preferencesWriting = false;
    }));
}

void PreferenceStore::blockPreferencesSaving() {
    DebugScope scope(*app_.debugConsole_, "blockPreferencesSaving");
    allowPrefsSave = false;
    // Controls bound to settings store a choice themselves: blocked, they store nothing either.
    if (app_.defaults != nullptr) {
        app_.defaults->refuseSettings();
    }
}
