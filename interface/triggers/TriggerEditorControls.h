#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

// The trigger configuration sheet: its controls, the criterion editors'
// controls and the state of the edit in progress. The controls' states are
// the settings of the trigger being edited; the criteria rows only name the
// types present and summarise them.
struct TriggerEditorControls {
    template <class T>
    using Ref = platform::Ref<T>;
    using Button = platform::ui::Button;
    using TextField = platform::ui::TextField;
    using PopUpButton = platform::ui::PopUpButton;
    using View = platform::ui::View;

    // --- The sheet -------------------------------------------------------------
    Ref<platform::ui::Window> triggerConfigWindow;
    Ref<TextField> triggerNameField;
    Ref<platform::ui::TableView> triggerConfigTable;
    Ref<platform::ui::ArrayController<platform::Value>> triggersConfig_ArrayController;  // criteria rows
    Ref<platform::ui::SegmentedControl> triggerConfigAddRemove;
    Ref<platform::ui::Menu> triggerConfigMenu;  // criterion types, tagged with their editor tags
    Ref<View> triggerTypeNoBatt;                // the power editor's stand-in without a battery
    Ref<platform::ui::Slider> triggerSSSlider;  // ScreenSaverDelayStep
    Ref<TextField> triggerSSSliderLabel;
    Ref<Button> triggerSSExceptions;
    Ref<Button> triggerConfigSave;
    Ref<Button> triggerConfigCancel;
    Ref<platform::ui::SegmentedControl> triggerReorder;  // the list's up (0) and down (1)

    // Save, Cancel and the criteria +/-: disabled while a popover of the sheet shows.
    void setSheetControlsEnabled(bool enabled) const {
        for (const Ref<platform::ui::Control>& control :
             {Ref<platform::ui::Control>(triggerConfigSave), Ref<platform::ui::Control>(triggerConfigCancel),
              Ref<platform::ui::Control>(triggerConfigAddRemove)}) {
            if (control) control->setEnabled(enabled);
        }
    }
    Ref<TextField> triggerPower_NoBattLabel;              // what the power editor says without a battery

    // --- The edit in progress ----------------------------------------------------
    // The stored record being edited (none for a new trigger) and its row.
    std::optional<platform::Value> currentTriggerEdit;
    uint64_t currentTriggerEditIndex = 0;
    platform::Value aNewTrigger;
    bool ct_Enabled = true;
    std::optional<platform::Value::Array> tempNewTriggerScreenSaverExceptions;

    // --- Session options ---------------------------------------------------------
    Ref<Button> trigger_AllowDispZzz;
    Ref<Button> trigger_AllowSS;

    // --- Editors (one view each) -------------------------------------------------
    Ref<View> triggerType_WLAN, triggerType_IP, triggerType_VPN, triggerType_DNS, triggerType_Display,
        triggerType_Schedule, triggerType_Power, triggerType_Volume, triggerType_Bluetooth, triggerType_Audio,
        triggerType_CPU, triggerType_IdleTime;

    Ref<TextField> triggerWiFi_ssid;
    Ref<Button> triggerGetWLAN;

    Ref<TextField> triggerIP_Address;
    Ref<Button> triggerIP_EnableRange;
    Ref<TextField> triggerIP_AddressEndRange;
    Ref<TextField> triggerTypeIP_StartRange;
    Ref<TextField> triggerTypeIP_EndRange;
    Ref<Button> triggerGetIP;
    Ref<Button> trigger_IpAddressAddCrit;

    Ref<TextField> triggerTypeVPN_ServiceName;
    Ref<TextField> triggerTypeVPN_CurrentLabel;

    Ref<Button> triggerApp_Frontmost;
    Ref<platform::ui::TableView> triggerAppTable;
    // The application chosen for the App criterion ({"name", ...}); kept across edits.
    std::optional<platform::Value> selectedTriggerApp;

    Ref<platform::ui::SegmentedControl> triggerSched_DayPick1;  // segment n is day n + 1
    Ref<platform::ui::DatePicker> triggerSched_TimeFrom1;
    Ref<platform::ui::DatePicker> triggerSched_TimeUntil1;
    Ref<TextField> triggerSched_FromLabel1, triggerSched_UntilLabel1;

    Ref<platform::ui::Slider> triggerPower_Slider;
    Ref<TextField> triggerPower_SliderLabel;
    Ref<Button> triggerPower_acConnected, triggerPower_acDisconnected, triggerPower_acConnectRequired,
        triggerPower_acDisconnectRequired;
    Ref<PopUpButton> triggerPower_andOrSelector;  // tags: PowerConditionJoin

    Ref<PopUpButton> triggerDisplays_Operator;  // index: DisplayCountOperator
    Ref<TextField> triggerDisplays_Count;
    Ref<Button> triggerDisplays_IgnoreBuiltIn;

    Ref<PopUpButton> triggerTypeCPU_Operator;  // index: ThresholdOperator
    Ref<TextField> triggerTypeCPU_PercentInput;
    Ref<PopUpButton> triggerIdleTime_Operator;
    Ref<TextField> triggerIdleTime_Minutes;

    Ref<platform::ui::TableView> dnsAddressTable;
    Ref<platform::ui::ArrayController<platform::Value>> dnsAddress_ArrayController;  // {"Address"}
    Ref<platform::ui::SegmentedControl> dnsAddRemove;  // add the current servers (0), remove the selected row (1)

    // --- The IP address picker ----------------------------------------------------
    Ref<platform::ui::Window> ipAddressPickerWindow;
    Ref<platform::ui::TableView> ipAddressTable;
    Ref<platform::ui::ArrayController<platform::Value>> ipAddress_ArrayController;  // {"Interface", "Address"}
    Ref<Button> ipAddressPickerChoose, ipAddressPickerCancel;
};
