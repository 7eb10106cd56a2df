// Loading the stored preferences into the controls of the preferences window
// once per launch, with recovery for stored values the controls cannot take,
// and the launch steps that need the loaded controls: a session at launch,
// triggers switched on after a timed disable, the Accessibility and lid facts.

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "app/ControllerParts.h"
#include "app/IdleControl.h"
#include "app/PreferenceStore.h"
#include "app/ScreenSaverControl.h"
#include "app/SessionControl.h"
#include "app/triggers/TriggerControl.h"
#include "app/windows/WindowControl.h"
#include "interface/CustomImageSheet.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "interface/debug/DebugScope.h"
#include "app/DeclaredSettings.h"
#include "features/general/GeneralPreferences.h"
#include "app/KeepAwakeStates.h"
#include "core/ControlReads.h"
#include "core/PreferenceKeys.h"
#include "core/StoredPosition.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/statistics/SessionStatistics.h"
#include "interface/effects/KorvVisuals.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

namespace ui = platform::ui;
using platform::Value;

namespace {

constexpr double kCustomImageHeight = 16.0;


// A stored value that cannot be applied: said once, forgotten by the store
// (the key reads its registered default again), and loading goes on.
void dropUnusableValue(ControllerParts& app, std::string_view key) {
    app.platform().log->write(platform::format(kStoredValueUnusable, {key}));
    app.defaults->removeObject(key);
}

// A real that is a whole number an integer can hold reads as that integer
// without loss; any other real (a fraction, NaN, 1e27) is no integer.
bool isWholeInteger(const Value& value) {
    const auto real = value.asReal();
    constexpr double kIntegerLimit = 9223372036854775808.0;  // 2^63
    return value.isReal() && std::isfinite(*real) && std::trunc(*real) == *real && *real >= -kIntegerLimit &&
           *real < kIntegerLimit;
}

// A text that is an integer in full ("1", "-5"; not "", "yes please" or "5 min").
bool isIntegerText(const Value& value) {
    const auto text = value.asString();
    if (!text || text->empty()) {
        return false;
    }
    int64_t number = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, number);
    return error == std::errc() && stop == end;
}

// Integers and booleans read as each other, and so do the texts and reals
// that are integers without loss; a text key also takes an integer, which has
// a text form.
bool hasKindOf(const Value& stored, const Value& registered) {
    switch (registered.kind()) {
        case Value::Kind::Integer:
        case Value::Kind::Bool:
            return stored.isInteger() || stored.isBool() || isWholeInteger(stored) || isIntegerText(stored);
        case Value::Kind::String: return stored.isString() || stored.isInteger();
        default: return stored.kind() == registered.kind();
    }
}

// A value that is no number cannot be applied; the checkbox keeps its state.
void loadCheckbox(ControllerParts& app, std::string_view key, ui::Button* box) {
    if (box == nullptr) {
        return;
    }
    const auto& registered = registeredPreferenceDefaults();
    const Value stored = app.defaults->object(key);
    const auto state = stored.asInteger();
    const auto entry = registered.find(std::string(key));
    if (!state || (entry != registered.end() && !hasKindOf(stored, entry->second))) {
        dropUnusableValue(app, key);
        return;
    }
    box->setState(*state < 0 ? ui::ControlState::Mixed : *state > 0 ? ui::ControlState::On : ui::ControlState::Off);
}

// The two custom status images, only when the active one is stored.
void loadCustomImages(ControllerParts& app) {
    const auto active = app.defaults->dataForKey(PrefKey::CustomActiveImage);
    if (!active) {
        return;
    }
    const auto inactive = app.defaults->dataForKey(PrefKey::CustomInactiveImage);
    if (app.customImageSheet().activeWell) {
        app.customImageSheet().activeWell->setImage(
            KorvVisuals::scaleImageWithHeight(app.customImageSheet().imageFromStoredData(*active), kCustomImageHeight));
    }
    if (app.customImageSheet().inactiveWell) {
        app.customImageSheet().inactiveWell->setImage(
            inactive
                ? KorvVisuals::scaleImageWithHeight(app.customImageSheet().imageFromStoredData(*inactive), kCustomImageHeight)
                : nullptr);
    }
}

void loadDriveWakeInterval(ControllerParts& app) {
    if (app.rizorAvude().intervalField) {
        app.rizorAvude().intervalField->setStringValue(app.defaults->stringForKey(PrefKey::DriveWakeInterval));
    }
}

void startSessionAtLaunch(ControllerParts& app) {
    if (!app.general().startAtLaunch.get()) {
        return;
    }
    // The status item as sender: the default-duration pop-up gives the duration.
    app.sessions().startSessionWithDuration(app.status().statusItem.get(), 0);
    const std::string reason = app.windows().localizedText("act_reason_sess_at_launch");
    if (app.korvSession) {
        app.korvSession->setActivationReason(reason);
    }
    app.notifications().tellAutoStart(app.windows().localizedText("notif_korv_keep_awake"), reason,
                                      preferenceStatesLine(app), true);
}

void enableTriggersAfterTimedDisable(ControllerParts& app) {
    if (!app.defaults->boolForKey(PrefKey::EnableTriggersOnLaunch)) {
        return;
    }
    app.defaults->setBool(PrefKey::EnableTriggersOnLaunch, false);
    app.triggers().enabled.set(true);
    app.triggerControl().initialTriggerValueLoad(&app);
}

void disable(const platform::Ref<ui::Button>& box) {
    if (box) {
        box->setEnabled(false);
    }
}

// A lid that cannot be read counts as open.
bool probeDisplayClosed(ControllerParts& app) {
    auto& lid = app.platform().lid;
    return lid && lid->isClosed().value_or(false);
}

void applyMachineFacts(ControllerParts& app) {
    ClosedDisplay& closedDisplay = app.closedDisplay();
    // The cursor mover and the lock each need their own permission.
    const auto& pointer = app.platform().pointer;
    if (!(pointer && pointer->canMovePointer(true))) {
        app.cursorMover().moves.set(false);
        app.cursorMover().stopWhenAway.set(false);
    }
    app.idleControl().updateMouseMoveUI(&app);

    if (app.korvValues && app.korvValues->macIsBook()) {
        app.thisMacIsLaptop = true;
        const auto& session = app.platform().loginSession;
        if (!(session && session->canLockScreen(true))) {
            closedDisplay.lockOnClose.set(false);
        }
        closedDisplay.displayClosed = probeDisplayClosed(app);
        return;
    }
    // No lid: closed-display sleep is always allowed and nothing locks on closing it.
    app.thisMacIsLaptop = false;
    disable(app.status().csMenu_AllowClsdDispSleep);
    disable(closedDisplay.controls.allowSleep);
    closedDisplay.allowSleep.set(true);
    disable(closedDisplay.controls.lockOnClose);
    closedDisplay.lockOnClose.set(false);
    closedDisplay.displayClosed = false;
    disable(app.status().qp_AllwSysSlpClsdDsply);
    disable(app.triggers().trigger_AllowClosedDisplaySleep);
    app.lowBattery().switchOffForGood();
}

}  // namespace

// A checkbox's state is left to its box's load, where a value that cannot be
// applied is dropped the same way but the box keeps the state it has; a typed
// number's field keeps texts as typed, even empty ones.
void PreferenceStore::dropStoredValuesOfWrongKind() {
    if (app_.defaults == nullptr) {
        return;
    }
    for (const SettingDeclaration* declared : declaredSettings()) {
        if (declared->kind == StoredKind::BoxState || !app_.defaults->contains(declared->key)) {
            continue;
        }
        const Value stored = app_.defaults->object(declared->key);
        const bool typedText = declared->kind == StoredKind::TypedNumber && stored.isString();
        if (!typedText && !hasKindOf(stored, declared->registered())) {
            dropUnusableValue(app_, declared->key);
        }
    }
}

void PreferenceStore::loadPrefsFromDefaults(platform::Object*) {
    DebugScope scope(*app_.debugConsole_, "loadPrefsFromDefaults");
    if (app_.defaults == nullptr) {
        return;
    }
    // The sound pop-ups first, so that stored sound positions name current items.
    app_.notifications_->updateNotificationSounds();
    app_.notifications_->repairStoredChoices();
    app_.status().repairStoredChoices();
    app_.closedDisplay().repairStoredChoices();
    app_.screenLock_->repairStoredChoices();
    app_.cursorMover_->repairStoredChoices();
    app_.general_->repairStoredChoices();
    app_.hotkeys_->repairStoredChoices();
    app_.status().applyStatusItemClickSetting();
    loadCheckbox(app_, PrefKey::EnableStatistics, app_.statistics_->enableBox.get());
    app_.defaults->synchronize();

    loadCustomImages(app_);
    loadDriveWakeInterval(app_);
    app_.screenSaverControl().updateScreenSaverSliderLabel(&app_);
    app_.lowBattery_->askAgain();
    app_.status().updateStatusIcon(&app_);
    app_.general_->showEditButton();
    app_.hotkeys_->showEditButton();
    if (app_.defaults->integerForKey(PrefKey::CustomDefaultHours) != 0 ||
        app_.defaults->integerForKey(PrefKey::CustomDefaultMinutes) != 0) {
        app_.general_->retitleCustomDuration();
    }
    app_.general_->showLaunchAtLogin();

    startSessionAtLaunch(app_);
    enableTriggersAfterTimedDisable(app_);
    applyMachineFacts(app_);
}
