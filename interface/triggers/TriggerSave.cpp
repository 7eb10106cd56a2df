// Writes the sheet's controls into a trigger record and puts it into the
// list: a new trigger at the end, an edited one in its old place. The new
// record goes in before the old one comes out, so a failure loses nothing.

#include <algorithm>
#include <string>
#include <vector>

#include "core/ControlReads.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/triggers/TriggersPaneHost.h"
#include "platform/Platform.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Application.h"
#include "triggers/record/TriggerRecord.h"

namespace ui = platform::ui;
using platform::Value;

namespace {

// Power booleans are stored as the text "1" or "0"; editTrigger reads them back through
// integerValue.
std::string stateText(const platform::Ref<ui::Button>& box) { return isTicked(box) ? "1" : "0"; }

}  // namespace

void TriggersPane::saveNewTrigger(const std::vector<std::string>& typeIDs) {
    auto& e = triggerEditor;
    // Starts from the name-only dictionary set when the sheet opened, so only the criteria listed
    // now are written.
    Value::Dictionary record = e.aNewTrigger.isDictionary() ? *e.aNewTrigger.asDictionary() : Value::Dictionary{};
    record["Name"] = textOf(e.triggerNameField);
    record["Enabled"] = e.ct_Enabled;

    Value::Array written;
    // Walking kCriterionTypes, not the given IDs, writes TypeIDs in table order. A duplicate ID is
    // written once, and an ID not in the table is dropped.
    for (const auto& type : trigger::kCriterionTypes) {
        // IDs are compared as decimal text, for example "3" against type 3.
        if (std::find(typeIDs.begin(), typeIDs.end(), std::to_string(type.id)) == typeIDs.end()) continue;
        switch (type.id) {
            case trigger::TriggerTypeApp:
                record["App"] = e.selectedTriggerApp ? (*e.selectedTriggerApp)["name"].stringOr("") : "";
                if (isTicked(e.triggerApp_Frontmost)) record["RequireAppFrontmost"] = true;
                break;
            case trigger::TriggerTypeWiFi: record["SSID"] = textOf(e.triggerWiFi_ssid); break;
            case trigger::TriggerTypeIPAddress:
                record["IPAddress"] = textOf(e.triggerIP_Address);
                if (isTicked(e.triggerIP_EnableRange)) record["IPAddressEndRange"] = textOf(e.triggerIP_AddressEndRange);
                break;
            case trigger::TriggerTypeVPN: record["VPN"] = textOf(e.triggerTypeVPN_ServiceName); break;
            case trigger::TriggerTypeDNS:
                record["DNS"] = Value(e.dnsAddress_ArrayController ? e.dnsAddress_ArrayController->content()
                                                                   : Value::Array{});
                break;
            case trigger::TriggerTypeDisplays:
                // The operator is stored as the text of its index, while CPU and idle time store a
                // number. editTrigger reads both kinds through integerValue.
                record["DisplaysOperator"] = std::to_string(selectedIndexOf(e.triggerDisplays_Operator));
                record["DisplayCount"] = textOf(e.triggerDisplays_Count);
                record["IgnoreBuiltIn"] = isTicked(e.triggerDisplays_IgnoreBuiltIn);
                break;
            case trigger::TriggerTypeSchedule: {
                Value::Array days;
                // Up to seven segments, each selected one stored as weekday segment + 1.
                for (size_t day = 0; e.triggerSched_DayPick1 && day < 7 && day < e.triggerSched_DayPick1->segmentCount();
                     ++day) {
                    if (e.triggerSched_DayPick1->isSelectedForSegment(day)) days.emplace_back(static_cast<int64_t>(day + 1));
                }
                record["Days"] = Value(std::move(days));
                const auto time = [this](const platform::Ref<ui::DatePicker>& picker) {
                    // "HH:mm" text that editTrigger splits at the colon; empty when there is no
                    // picker.
                    return picker ? platform_.calendar->format(picker->dateValue(), "HH:mm") : std::string();
                };
                record["StartTime"] = time(e.triggerSched_TimeFrom1);
                record["StopTime"] = time(e.triggerSched_TimeUntil1);
                break;
            }
            case trigger::TriggerTypePower:
                record["BatteryThreshold"] =
                    platform::fixedPointText(e.triggerPower_Slider ? e.triggerPower_Slider->doubleValue() : 0.0);
                record["AndOr"] = std::to_string(e.triggerPower_andOrSelector ? e.triggerPower_andOrSelector->selectedTag() : 0);
                record["ActivateOnAC"] = stateText(e.triggerPower_acConnected);
                record["ActivateOnNoAC"] = stateText(e.triggerPower_acDisconnected);
                record["RequireAC"] = stateText(e.triggerPower_acConnectRequired);
                record["RequireNoAC"] = stateText(e.triggerPower_acDisconnectRequired);
                break;
            case trigger::TriggerTypeVolume: record["Volume"] = selectedTitle(triggerVol_VolSelector); break;
            case trigger::TriggerTypeUSBDevice: record["USBDevice"] = selectedTitle(triggerUSBDevice_Selector); break;
            case trigger::TriggerTypeBluetoothDevice:
                record["BluetoothDevice"] = selectedTitle(triggerBluetooth_Selector);
                break;
            case trigger::TriggerTypeAudioOutput: record["AudioOutput"] = selectedTitle(triggerAudio_Selector); break;
            case trigger::TriggerTypeCPU:
                record["CPUOperator"] = selectedIndexOf(e.triggerTypeCPU_Operator);
                record["CPU"] = textOf(e.triggerTypeCPU_PercentInput);
                break;
            case trigger::TriggerTypeIdleTime:
                record["IdleTimeOperator"] = selectedIndexOf(e.triggerIdleTime_Operator);
                record["IdleTime"] = textOf(e.triggerIdleTime_Minutes);
                break;
        }
        written.emplace_back(std::to_string(type.id));
    }
    record["TypeIDs"] = Value(std::move(written));

    // These are written only when they differ from the unticked or ticked default, which is how
    // editTrigger reads them back by presence.
    if (isTicked(e.trigger_AllowDispZzz)) record["AllowDisplaySleep"] = true;
    if (!isTicked(trigger_AllowClosedDisplaySleep)) record["AllowSysSleepOnClsdDisp"] = false;
    // The delay and exceptions are stored only with the screen saver allowed.
    if (isTicked(e.trigger_AllowSS)) {
        record["AllowScreenSaver"] = true;
        record["Screen Saver Delay"] = static_cast<int64_t>(e.triggerSSSlider ? e.triggerSSSlider->doubleValue() : 0);
        const auto& exceptions = exceptionLists_.trigger_screenSaverExc_ArrayController;
        record["Screen Saver Exceptions"] = Value(exceptions ? exceptions->content() : Value::Array{});
    }
    const Value saved(std::move(record));
    platform_.log->write(platform::format("Collection of Trigger data complete. Review: \n%@", {platform::toXmlPropertyList(saved)}));

    if (triggers_ArrayController) {
        if (e.currentTriggerEdit) {
            const Value old = *e.currentTriggerEdit;
            // Edit mode ends before any list change, whichever way the replacement turns out.
            e.currentTriggerEdit.reset();
            const size_t count = triggers_ArrayController->content().size();
            // The old index is clamped, so a list that has shrunk gets the record at its end.
            const size_t at = std::min<size_t>(e.currentTriggerEditIndex, count);
            // The new record goes in first, so the list never lacks both.
            triggers_ArrayController->insertAtContentIndex(at, saved);
            // The old record itself, never the one just inserted.
            const auto& rows = triggers_ArrayController->content();
            const Value* target = nullptr;
            // Takes the first row equal to the old record other than the inserted one, which
            // matters when nothing was changed and the two records are equal.
            for (size_t index = 0; index < rows.size() && !target; ++index) {
                if (index != at && rows[index] == old) target = &rows[index];
            }
            // Removes that exact row by its address, not every equal row.
            const bool removed =
                target && triggers_ArrayController->removeObjectsWhere([target](const Value& row) { return &row == target; });
            // If no old row is found, both stay in the list and only a log line records it.
            if (!removed) {
                platform_.log->write(
                    "Something went horribly wrong! Korvane thought it was in Trigger Edit mode, but perhaps that wasn't "
                    "the case. If true, the old Trigger was not automatically removed and will need to be removed "
                    "manually using the - button.");
            }
        } else {
            triggers_ArrayController->addObject(saved);
        }
    }
    // The list is stored whether it changed or not.
    host_.saveLists(nullptr);

    if (e.triggerConfigWindow) {
        // The sheet is ended on its parent, if any, and then hidden.
        if (auto* parent = e.triggerConfigWindow->sheetParent()) parent->endSheet(e.triggerConfigWindow.get(), 0);
        e.triggerConfigWindow->orderOut();
    }
    if (triggerConfigPopver && triggerConfigPopver->isShown()) triggerConfigPopver->close();
    cleanTriggerConfigWindow();

    // Off and on again: the engine starts over with the saved list.
    if (enabled.get()) {
        // Only when triggers are on, so saving never switches them on.
        enabled.set(false);
        enabled.set(true);
    }
}
