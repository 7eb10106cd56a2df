// Writing every preference control back to the store, as a whole, whenever
// something asks for it while saving is allowed; and the follow-ups that
// depend on which control asked.

#include <typeinfo>

#include "app/AppDelegate.h"
#include "app/DurationChoices.h"
#include "app/GeneralPreferences.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/statistics/SessionStatistics.h"
#include "features/screen_lock/ScreenLock.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/PreferenceKeys.h"
#include "features/screen_saver/ScreenSaver.h"
#include "triggers/editor/TriggersPane.h"
#include "app/SessionStartCode.h"
#include "platform/foundation/UserDefaults.h"

namespace ui = platform::ui;

namespace {

void writeControls(AppDelegate& app) {
    platform::UserDefaults& store = *app.defaults;
    if (const auto& box = app.statistics().enableBox) {
        store.setInteger(PrefKey::EnableStatistics, box->state());
    }
    // The closed-display settings are kept by their bindings; a save of the
    // whole still writes every key, read values included.
    const ClosedDisplay& closedDisplay = app.closedDisplay();
    for (const auto* setting : {&closedDisplay.allowSleep, &closedDisplay.lockOnClose, &closedDisplay.playTone,
                                &closedDisplay.repeatTone, &closedDisplay.adjustVolume}) {
        store.setInteger(setting->key(), setting->get() ? 1 : 0);
    }
    for (const auto* setting : {&closedDisplay.repeatInterval, &closedDisplay.toneVolume}) {
        store.setInteger(setting->key(), setting->get());
    }
    // Settings store themselves when chosen; the save still writes them, so
    // that a key that went back to its default is held again.
    const ScreenSaver& saver = app.screenSaver();
    store.setInteger(PrefKey::AllowScreenSaver, saver.allowed.get() ? 1 : 0);
    store.setInteger(PrefKey::ScreenSaverDelay, saver.delayStep.get());
    const ScreenLock& lock = app.screenLock();
    for (const auto* setting : {&lock.afterInactivity, &lock.usesMouse, &lock.allowsDisplaySleep}) {
        store.setInteger(setting->key(), setting->get() ? 1 : 0);
    }
    store.setInteger(lock.inactivityDelay.key(), lock.inactivityDelay.get());
    const LowBattery& battery = app.lowBattery();
    for (const auto* setting : {&battery.endOnLowBattery, &battery.askFirst, &battery.ignoreOnAdapter,
                                &battery.restartOnAdapter}) {
        store.setInteger(setting->key(), setting->get() ? 1 : 0);
    }
    store.setInteger(battery.threshold.key(), battery.threshold.get());
    const CursorMover& mover = app.cursorMover();
    for (const auto* setting : {&mover.moves, &mover.stopWhenAway}) {
        store.setInteger(setting->key(), setting->get() ? 1 : 0);
    }
    for (const auto* setting : {&mover.interval, &mover.startDelay, &mover.smoothness, &mover.stopDelay}) {
        store.setInteger(setting->key(), setting->get());
    }
    const GeneralPreferences& general = app.general();
    const StatusMenu& status = app.status();
    const TriggersPane& triggers = app.triggers();
    for (const auto* setting : {&general.allowDisplaySleep, &general.startAtLaunch, &general.startOnWake,
                                &general.endOnUserSwitch, &general.endOnForcedSleep, &general.reduceMotion,
                                &triggers.enabled, &status.use24HourClock, &status.lowerIconOpacity,
                                &status.managePadding, &status.showTime, &status.showDetails, &status.showSeconds}) {
        store.setInteger(setting->key(), setting->get() ? 1 : 0);
    }
    const Hotkeys& hotkeys = app.hotkeys();
    for (const auto* setting : {&general.hideDockIcon, &general.statusItemClick, &general.defaultDuration,
                                &general.endTimeCalculation, &hotkeys.ifSessionActive, &hotkeys.startDuration,
                                &status.iconStyle, &status.titleFormat, &status.titleFontSize, &status.padding}) {
        store.setInteger(setting->key(), setting->get());
    }
    const RizorAvude& drives = app.rizorAvude();
    store.setInteger(PrefKey::EnableRizorAvude, drives.enabled.get() ? 1 : 0);
    store.setInteger(PrefKey::ShowWokeDrivesInMenu, drives.showInMenu.get() ? 1 : 0);
    if (app.rizorAvude().intervalField) {
        store.setString(PrefKey::DriveWakeInterval, app.rizorAvude().intervalField->stringValue());
    }
    const Notifications& notifications = app.notifications();
    for (const auto* setting : {&notifications.sendReminders, &notifications.onAutoStart, &notifications.onAutoEnd,
                                &notifications.useSound, &notifications.sessionStateSound,
                                &notifications.removeDelivered}) {
        store.setInteger(setting->key(), setting->get() ? 1 : 0);
    }
    for (const auto* setting : {&notifications.reminderInterval, &notifications.startSound, &notifications.endSound}) {
        store.setInteger(setting->key(), setting->get());
    }
}

// Checkboxes and push buttons only: pop-ups, status-bar buttons and other
// controls are buttons too, but their changes need no dependent update.
bool isPlainButton(const platform::Object* sender) {
    return sender != nullptr && typeid(*sender) == typeid(ui::Button);
}

}  // namespace

void AppDelegate::savePreferences(platform::Object* sender) {
    DebugScope scope(*this, "savePreferences");
    if (!allowPrefsSave || defaults == nullptr) {
        return;
    }
    writeControls(*this);
    defaults->synchronize();
    // A changed title form shows at the running count's next second.
    planSessionTick(true);
    followIdleSampling();

    if (isPlainButton(sender)) {
        reactToPrefsChange(sender);
    }

    general_->showEditButton();
    const auto& defaultDuration = general_->controls.defaultDuration;
    if (isSender(sender, defaultDuration) && general_->defaultSessionDuration() == SessionStartCustomDefault) {
        if (defaults->integerForKey(PrefKey::CustomDefaultHours) != 0 &&
            defaults->integerForKey(PrefKey::CustomDefaultMinutes) != 0) {
            general_->retitleCustomDuration();
        } else {
            editDefaultDuration(defaultDuration.get());
        }
    }

    hotkeys_->showEditButton();
    const auto& hotkeyDuration = hotkeys_->startDurationMenu;
    const bool customHotkeyDuration = durationAtPosition(hotkeys_->startDuration.get()) == SessionStartCustomDefault;
    if (isSender(sender, hotkeyDuration) && customHotkeyDuration &&
        (defaults->integerForKey(PrefKey::CustomHotkeyHours) == 0 ||
         defaults->integerForKey(PrefKey::CustomHotkeyMinutes) == 0)) {
        editDefaultDuration(hotkeyDuration.get());
    }
}

void AppDelegate::blockPreferencesSaving() {
    DebugScope scope(*this, "blockPreferencesSaving");
    allowPrefsSave = false;
    // Controls bound to settings store a choice themselves: blocked, they store nothing either.
    if (defaults != nullptr) {
        defaults->refuseSettings();
    }
}
