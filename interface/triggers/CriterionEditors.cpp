// The criterion editors' dependent controls, the sheet's screen-saver delay
// label, and the reset that starts every edit from the defaults.

#include <cmath>

#include "core/ControlReads.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/triggers/TriggersPaneHost.h"
#include "platform/Platform.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/EnableIfPresent.h"

namespace ui = platform::ui;

namespace {

// Alpha for controls whose setting does not currently apply; they are also disabled.
constexpr double kDimmed = 0.5;
constexpr double kPowerSliderDefault = 50;
constexpr int64_t kDisplayOperatorsWithCount = 3;  // below this index a count applies
constexpr double kLargestEditorDelayStep = 22;


// Does nothing when the view is absent, so an editor without this control needs no check.
void setAlpha(const platform::Ref<ui::View>& view, double alpha) {
    if (view) {
        view->setAlphaValue(alpha);
    }
}

// Does nothing when the field is absent.
void setText(const platform::Ref<ui::TextField>& field, std::string text) {
    if (field) {
        field->setStringValue(std::move(text));
    }
}

// Minutes of a screen-saver delay step: 1, 5, 10, then quarter hours from 15.
int64_t delayMinutes(double step) {
    if (!std::isfinite(step) || step > kLargestEditorDelayStep) return 0;
    if (step >= 3.0) return static_cast<int64_t>((step - 2.0) * 15.0);
    if (step == 0.0) return 1;
    if (step == 1.0) return 5;
    if (step == 2.0) return 10;
    return 0;
}

}  // namespace

// Derives each editor's enabled, hidden, ticked and dimmed state from the current values. It runs
// with the changed control as sender, or with nullptr after a reset, so a repeated pass gives the
// same result.
void TriggersPane::reactiveTriggerConfig(platform::Object* sender) {
    auto& e = triggerEditor;
    const auto& strings = *platform_.strings;

    // IP range.
    const bool range = isTicked(e.triggerIP_EnableRange);
    ui::enableIfPresent(e.triggerIP_AddressEndRange, range);
    if (e.triggerTypeIP_EndRange) e.triggerTypeIP_EndRange->setHidden(!range);
    setText(e.triggerTypeIP_StartRange, strings.localized(range ? "trig_crit_lbl_ip_start" : "trig_crit_lbl_ip_addr"));
    // Without a range the end field is emptied, so only the single-address layout carries a value.
    if (!range) {
        if (e.triggerIP_Address) e.triggerIP_Address->setPlaceholderString("0.0.0.0.1");
        setText(e.triggerIP_AddressEndRange, "");
    }

    // Power, only where there is a battery.
    if (host_.batteryInstalled() && e.triggerPower_Slider) {
        // The slider value is truncated, so 49.7 shows as 49%.
        const auto percent = static_cast<int64_t>(e.triggerPower_Slider->doubleValue());
        setText(e.triggerPower_SliderLabel, platform::format("%i%% %@", {percent, strings.localized("gen_use_charged")}));
        for (const auto& box : {e.triggerPower_acConnected, e.triggerPower_acDisconnected,
                                e.triggerPower_acConnectRequired, e.triggerPower_acDisconnectRequired}) {
            ui::enableIfPresent(box, true);
        }
        ui::enableIfPresent(e.triggerPower_Slider, true);
        ui::enableIfPresent(e.triggerPower_andOrSelector, true);
        setAlpha(e.triggerPower_Slider, 1.0);
        setAlpha(e.triggerPower_SliderLabel, 1.0);
        const bool acRequired = isTicked(e.triggerPower_acConnectRequired);
        // A "required" box overrides the rest: the plain connected and disconnected boxes are
        // unticked and disabled, the slider is dimmed and disabled, and the other required box is
        // disabled so only one can be required.
        if (acRequired || isTicked(e.triggerPower_acDisconnectRequired)) {
            ui::enableIfPresent(e.triggerPower_andOrSelector, false);
            for (const auto& box : {e.triggerPower_acConnected, e.triggerPower_acDisconnected}) {
                setTicked(box, false);
                ui::enableIfPresent(box, false);
            }
            setAlpha(e.triggerPower_Slider, kDimmed);
            setAlpha(e.triggerPower_SliderLabel, kDimmed);
            ui::enableIfPresent(e.triggerPower_Slider, false);
            ui::enableIfPresent(acRequired ? e.triggerPower_acDisconnectRequired : e.triggerPower_acConnectRequired, false);
        } else if (isTicked(e.triggerPower_acConnected)) {
            setTicked(e.triggerPower_acDisconnected, false);
            ui::enableIfPresent(e.triggerPower_acDisconnected, false);
        } else if (isTicked(e.triggerPower_acDisconnected)) {
            setTicked(e.triggerPower_acConnected, false);
            ui::enableIfPresent(e.triggerPower_acConnected, false);
        }
    }

    // Screen saver.
    const bool saver = isTicked(e.trigger_AllowSS);
    ui::enableIfPresent(e.triggerSSSlider, saver);
    ui::enableIfPresent(e.triggerSSSliderLabel, saver);
    ui::enableIfPresent(e.triggerSSExceptions, saver);
    // The delay label is refreshed on every pass, so it matches the slider after a reset as well
    // as after a drag.
    updateTriggerScreenSaverSliderLabel(nullptr);
    for (const platform::Ref<ui::View>& view : {platform::Ref<ui::View>(e.triggerSSSlider),
                                               platform::Ref<ui::View>(e.triggerSSSliderLabel),
                                               platform::Ref<ui::View>(e.triggerSSExceptions)}) {
        setAlpha(view, saver ? 1.0 : kDimmed);
    }

    // Displays.
    const bool counts = selectedIndexOf(e.triggerDisplays_Operator) < kDisplayOperatorsWithCount;
    ui::enableIfPresent(e.triggerDisplays_Count, counts);
    ui::enableIfPresent(e.triggerDisplays_IgnoreBuiltIn, counts);
    // The values are cleared only when the operator popup itself sent the change. A pass from
    // another control or from a reset leaves what is typed in place.
    if (!counts && isSender(sender, e.triggerDisplays_Operator)) {
        setText(e.triggerDisplays_Count, "");
        setTicked(e.triggerDisplays_IgnoreBuiltIn, false);
    }
}

// The sender is ignored, so this can be called directly with nullptr.
void TriggersPane::updateTriggerScreenSaverSliderLabel(platform::Object*) {
    auto& e = triggerEditor;
    // Returns without changing anything unless both the slider and its label exist.
    if (!e.triggerSSSlider || !e.triggerSSSliderLabel) {
        return;
    }
    const auto& strings = *platform_.strings;
    // For example, step 7 gives 75 minutes, shown as 1 and 15 with the hour, minute and inactivity
    // strings. Step 22 gives 300 minutes, shown as 5 and 0.
    const int64_t minutes = delayMinutes(e.triggerSSSlider->doubleValue());
    e.triggerSSSliderLabel->setStringValue(platform::format(
        "%i%@ %i%@ %@", {(minutes / 60) % 60, strings.localized("duration_abbrv_hours_h"), minutes % 60,
                         strings.localized("duration_abbrv_minutes_m"), strings.localized("gen_use_of_inactivity")}));
}

// Puts every editor back to its defaults before an edit starts, so no value is left over from the
// previous trigger.
void TriggersPane::cleanTriggerConfigWindow() {
    auto& e = triggerEditor;
    // Dropping the temporary exception list means the new edit starts without one.
    e.tempNewTriggerScreenSaverExceptions.reset();
    e.ct_Enabled = true;
    ui::enableIfPresent(e.triggerGetIP, true);
    ui::enableIfPresent(e.trigger_IpAddressAddCrit, true);
    setText(e.triggerNameField, "");

    setTicked(e.trigger_AllowSS, false);
    setTicked(e.trigger_AllowDispZzz, false);
    // This box is a member of the pane, not of the editor, and its default is ticked.
    setTicked(trigger_AllowClosedDisplaySleep, true);
    if (const auto& exceptions = exceptionLists_.trigger_screenSaverExc_ArrayController) {
        exceptions->setContent({});
    }

    setText(e.triggerWiFi_ssid, "");

    setTicked(e.triggerIP_EnableRange, false);
    if (e.triggerTypeIP_EndRange) e.triggerTypeIP_EndRange->setHidden(true);
    setText(e.triggerIP_Address, "");
    setText(e.triggerIP_AddressEndRange, "");

    // The option to hide helper processes follows the same setting in the running-apps view.
    setTicked(triggerAppNoShowProc, isTicked(runningApps_.dontShowHelperApps));
    setTicked(e.triggerApp_Frontmost, false);

    const platform::Date now = platform_.clock->now();
    if (e.triggerSched_TimeFrom1) e.triggerSched_TimeFrom1->setDateValue(now);
    // The default window runs from now to one hour later.
    if (e.triggerSched_TimeUntil1) e.triggerSched_TimeUntil1->setDateValue(now + 3600.0);
    if (e.triggerSched_DayPick1) {
        // Every day segment is deselected, whatever the control's segment count.
        for (size_t day = 0; day < e.triggerSched_DayPick1->segmentCount(); ++day) {
            e.triggerSched_DayPick1->setSelected(false, day);
        }
    }

    if (e.triggerPower_Slider) e.triggerPower_Slider->setDoubleValue(kPowerSliderDefault);
    for (const auto& box : {e.triggerPower_acConnected, e.triggerPower_acDisconnected,
                            e.triggerPower_acConnectRequired, e.triggerPower_acDisconnectRequired}) {
        setTicked(box, false);
    }
    if (e.triggerPower_andOrSelector) e.triggerPower_andOrSelector->selectItemWithTag(0);

    setText(e.triggerDisplays_Count, "");
    setTicked(e.triggerDisplays_IgnoreBuiltIn, false);
    if (e.triggerDisplays_Operator) e.triggerDisplays_Operator->selectItemAtIndex(0);

    if (e.dnsAddress_ArrayController) e.dnsAddress_ArrayController->setContent({});

    updateBluetoothDeviceList();

    if (e.triggerTypeCPU_Operator) e.triggerTypeCPU_Operator->selectItemAtIndex(0);
    setText(e.triggerTypeCPU_PercentInput, "");
    if (e.triggerIdleTime_Operator) e.triggerIdleTime_Operator->selectItemAtIndex(0);
    setText(e.triggerIdleTime_Minutes, "");

    // The criteria rows are emptied, so a new trigger starts with no criteria.
    if (e.triggersConfig_ArrayController) e.triggersConfig_ArrayController->setContent({});

    // Runs last, so the dependent states are computed from the reset values rather than from the
    // previous edit.
    reactiveTriggerConfig(nullptr);
}
