// Loading the stored preferences into the controls of the preferences window
// once per launch, with recovery for stored values the controls cannot take,
// and the launch steps that need the loaded controls: a session at launch,
// triggers switched on after a timed disable, the Accessibility and lid facts.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "app/AppDelegate.h"
#include "features/screen_lock/ScreenLock.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/KeepAwakeStates.h"
#include "app/PreferenceControls.h"
#include "app/PreferenceKeys.h"
#include "app/SessionStartCode.h"
#include "interface/effects/KorvVisuals.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Process.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

namespace ui = platform::ui;
using platform::Value;

namespace {

constexpr std::string_view kLoadFailure = "Failed to load defaults value for key %@";
constexpr int64_t kStatusClickLegacy = 1;
constexpr int64_t kStatusClickRepaired = 2;
constexpr double kCustomImageHeight = 16.0;


// A stored value that cannot be applied: said once, forgotten by the store
// (the key reads its registered default again), and loading goes on.
void dropUnusableValue(AppDelegate& app, std::string_view key) {
    app.platform().log->write(platform::format(kLoadFailure, {key}));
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

// The custom-duration popover keeps its fields' texts as typed, even empty
// ones, and shows them again at its next opening.
bool isPopoverFieldText(std::string_view key, const Value& stored) {
    return stored.isString() && (key == PrefKey::CustomSingleUseHours || key == PrefKey::CustomSingleUseMinutes);
}

bool isHeldByCheckbox(std::string_view key) {
    return std::any_of(kCheckboxPreferences.begin(), kCheckboxPreferences.end(),
                       [key](const CheckboxPreference& held) { return held.key == key; });
}

// The stored position selects that item; -1 selects nothing. A position the
// pop-up does not have, a separator or a value that is no number cannot be
// applied.
bool selectStoredPosition(ui::PopUpButton& popUp, const Value& stored) {
    const auto position = stored.asInteger();
    if (!position) {
        return false;
    }
    if (*position == -1) {
        return popUp.selectItemAtIndex(-1);
    }
    const auto item = popUp.itemAtIndex(*position);
    return item && !item->isSeparatorItem() && popUp.selectItemAtIndex(*position);
}

void loadPositionPopUps(AppDelegate& app) {
    for (const auto& [key, control] : kPositionPopUpPreferences) {
        ui::PopUpButton* popUp = (app.*control).get();
        if (popUp == nullptr) {
            continue;
        }
        if (!selectStoredPosition(*popUp, app.defaults->object(key))) {
            dropUnusableValue(app, key);
            popUp->selectItemAtIndex(0);
        }
    }
}

// A stored tag that no item carries is handled like an unusable position:
// the key goes, and the item of the registered default's tag (or else the
// first item) is shown.
void loadTagPopUps(AppDelegate& app) {
    for (const auto& [key, control] : kTagPopUpPreferences) {
        ui::PopUpButton* popUp = (app.*control).get();
        if (popUp == nullptr) {
            continue;
        }
        const auto tag = app.defaults->object(key).asInteger();
        if (tag && popUp->selectItemWithTag(*tag)) {
            continue;
        }
        dropUnusableValue(app, key);
        const auto registered = app.defaults->object(key).asInteger();
        if (!registered || !popUp->selectItemWithTag(*registered)) {
            popUp->selectItemAtIndex(0);
        }
    }
}

// A click setting of an older version that is no longer offered.
void repairStatusItemClick(AppDelegate& app) {
    if (selectedIndexOf(app.pGen_Click) != kStatusClickLegacy) {
        return;
    }
    app.platform().log->write("Applying fix for status item click issue introduced with v4.1");
    app.pGen_Click->selectItemAtIndex(kStatusClickRepaired);
    app.defaults->setInteger(PrefKey::StatusItemClick, kStatusClickRepaired);
}

// Pop-ups that must always show a choice (a stored -1 leaves them empty).
void selectFirstItemWhereNothingIsSelected(AppDelegate& app) {
    for (const auto* popUp : {&app.pNotif_SoundFileStart, &app.pNotif_SoundFileEnd, &app.pGen_DefaultDuration,
                              &app.pGen_Click, &app.pGen_SessEndTimeCalc, &app.hotK_StartSessDur,
                              &app.pAppr_IconStyle, &app.pAppr_StatusTitleFormat, &app.pAppr_statusTitleFontSz}) {
        if (*popUp && (*popUp)->indexOfSelectedItem() == -1) {
            (*popUp)->selectItemAtIndex(0);
        }
    }
}

// A value that is no number cannot be applied; the checkbox keeps its state.
void loadCheckboxes(AppDelegate& app) {
    const auto& registered = registeredPreferenceDefaults();
    for (const auto& [key, control] : kCheckboxPreferences) {
        ui::Button* box = (app.*control).get();
        if (box == nullptr) {
            continue;
        }
        const Value stored = app.defaults->object(key);
        const auto state = stored.asInteger();
        const auto entry = registered.find(std::string(key));
        if (!state || (entry != registered.end() && !hasKindOf(stored, entry->second))) {
            dropUnusableValue(app, key);
            continue;
        }
        box->setState(*state < 0 ? ui::ControlState::Mixed : *state > 0 ? ui::ControlState::On : ui::ControlState::Off);
    }
}

// The two custom status images, only when the active one is stored.
void loadCustomImages(AppDelegate& app) {
    const auto active = app.defaults->dataForKey(PrefKey::CustomActiveImage);
    if (!active) {
        return;
    }
    const auto inactive = app.defaults->dataForKey(PrefKey::CustomInactiveImage);
    if (app.customImageSheet().activeWell) {
        app.customImageSheet().activeWell->setImage(
            KorvVisuals::scaleImageWithHeight(app.imageFromStoredData(*active), kCustomImageHeight));
    }
    if (app.customImageSheet().inactiveWell) {
        app.customImageSheet().inactiveWell->setImage(
            inactive ? KorvVisuals::scaleImageWithHeight(app.imageFromStoredData(*inactive), kCustomImageHeight)
                     : nullptr);
    }
}

void loadFieldsAndSliders(AppDelegate& app) {
    if (app.rizorAvude().intervalField) {
        app.rizorAvude().intervalField->setStringValue(app.defaults->stringForKey(PrefKey::DriveWakeInterval));
    }
    if (app.pNotif_SessRemdrInt) {
        app.pNotif_SessRemdrInt->setStringValue(app.defaults->stringForKey(PrefKey::SessionNotificationInterval));
        if (app.pNotif_SessRemdrInt->stringValue().empty()) {
            app.pNotif_SessRemdrInt->setStringValue("60");
        }
    }
    for (const auto& [key, control] : kSliderPreferences) {
        if (const auto& slider = app.*control) {
            slider->setDoubleValue(app.defaults->doubleForKey(key));
        }
    }
}

void showEditButtonsOfCustomItems(AppDelegate& app) {
    const auto hideUnlessCustom = [](const platform::Ref<ui::Button>& edit,
                                     const platform::Ref<ui::PopUpButton>& popUp) {
        if (edit) {
            edit->setHidden(!popUp || popUp->selectedTag() != SessionStartCustomDefault);
        }
    };
    hideUnlessCustom(app.pGen_DD_Edit, app.pGen_DefaultDuration);
    hideUnlessCustom(app.hotK_SessDur_Edit, app.hotK_StartSessDur);
}

void startSessionAtLaunch(AppDelegate& app) {
    if (!isTicked(app.pGen_NewSessAtLaunch)) {
        return;
    }
    // The status item as sender: the default-duration pop-up gives the duration.
    app.startSessionWithDuration(app.statusItem.get(), 0);
    const std::string reason = app.localizedText("act_reason_sess_at_launch");
    if (app.korvSession) {
        app.korvSession->setActivationReason(reason);
    }
    if (!isTicked(app.pNotif_SendOnAutoStart)) {
        return;
    }
    app.deliverNotification(&app, app.localizedText("notif_korv_keep_awake"), reason, preferenceStatesLine(app),
                            app.pNotif_SoundFileStart.get(), true);
}

void enableTriggersAfterTimedDisable(AppDelegate& app) {
    if (!app.defaults->boolForKey(PrefKey::EnableTriggersOnLaunch)) {
        return;
    }
    app.defaults->setBool(PrefKey::EnableTriggersOnLaunch, false);
    if (app.globalEnableTriggers) {
        app.globalEnableTriggers->setState(ui::ControlState::On);
    }
    app.initialTriggerValueLoad(&app);
}

void untick(const platform::Ref<ui::Button>& box) {
    if (box) {
        box->setState(ui::ControlState::Off);
    }
}

void disable(const platform::Ref<ui::Button>& box) {
    if (box) {
        box->setEnabled(false);
    }
}

// A lid that cannot be read counts as open.
bool probeDisplayClosed(AppDelegate& app) {
    auto& lid = app.platform().lid;
    return lid && lid->isClosed().value_or(false);
}

void applyMachineFacts(AppDelegate& app) {
    ClosedDisplay& closedDisplay = app.closedDisplay();
    // The cursor mover and the lock each need their own permission.
    const auto& pointer = app.platform().pointer;
    if (!(pointer && pointer->canMovePointer(true))) {
        untick(app.pSess_MoveMouse);
        untick(app.pSess_StopMoveMouse);
    }
    app.updateMouseMoveUI(&app);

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
    disable(app.csMenu_AllowClsdDispSleep);
    disable(closedDisplay.controls.allowSleep);
    closedDisplay.allowSleep.set(true);
    disable(closedDisplay.controls.lockOnClose);
    closedDisplay.lockOnClose.set(false);
    closedDisplay.displayClosed = false;
    disable(app.qp_AllwSysSlpClsdDsply);
    disable(app.trigger_AllowClosedDisplaySleep);
    app.disableBatteryFunctions();
}

}  // namespace

// The title of the custom default-duration item while a custom duration is set.
void AppDelegate::retitleCustomDefaultDurationItem() {
    if (!pGen_DefaultDuration || !defaults) {
        return;
    }
    const auto item = pGen_DefaultDuration->menu()->itemWithTag(SessionStartCustomDefault);
    if (!item) {
        return;
    }
    item->setTitle(platform::format(
        "%@ %li%@ %li%@",
        {(*this).localizedText("gen_use_other_time_colon"), defaults->integerForKey(PrefKey::CustomDefaultHours),
         (*this).localizedText("duration_abbrv_hours_h"), defaults->integerForKey(PrefKey::CustomDefaultMinutes),
         (*this).localizedText("duration_abbrv_minutes_m")}));
}

// The checkboxes are left to their load, where a value that cannot be
// applied is dropped the same way but the checkbox keeps the state it has.
void AppDelegate::dropStoredValuesOfWrongKind() {
    if (defaults == nullptr) {
        return;
    }
    for (const auto& [key, registered] : registeredPreferenceDefaults()) {
        const Value stored = defaults->object(key);
        if (!isHeldByCheckbox(key) && defaults->contains(key) && !hasKindOf(stored, registered) &&
            !isPopoverFieldText(key, stored)) {
            dropUnusableValue(*this, key);
        }
    }
}

void AppDelegate::loadPrefsFromDefaults(platform::Object*) {
    DebugScope scope(*this, "loadPrefsFromDefaults");
    if (defaults == nullptr) {
        return;
    }
    // The sound pop-ups first, so that stored sound positions name current items.
    updateNotificationSounds();
    loadPositionPopUps(*this);
    loadTagPopUps(*this);
    closedDisplay().repairStoredChoices();
    screenLock_->repairStoredChoices();
    repairStatusItemClick(*this);
    selectFirstItemWhereNothingIsSelected(*this);
    applyStatusItemClickSetting();
    loadCheckboxes(*this);
    defaults->synchronize();

    loadCustomImages(*this);
    loadFieldsAndSliders(*this);
    updateScreenSaverSliderLabel(this);
    lowBattery_->askAgain();
    updateStatusIcon(this);
    showEditButtonsOfCustomItems(*this);
    if (defaults->integerForKey(PrefKey::CustomDefaultHours) != 0 ||
        defaults->integerForKey(PrefKey::CustomDefaultMinutes) != 0) {
        retitleCustomDefaultDurationItem();
    }
    if (pGen_LaLog && loginController) {
        pGen_LaLog->setState(loginController->startsAtLogin() ? ui::ControlState::On : ui::ControlState::Off);
    }

    startSessionAtLaunch(*this);
    enableTriggersAfterTimedDisable(*this);
    applyMachineFacts(*this);
}
