// The criteria rows of the configuration sheet and the criterion popover that
// shows one editor at a time. The rows name the types present and summarise
// their editors; the settings stay in the editor controls.

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "core/ControlReads.h"
#include "interface/triggers/CriterionNames.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/triggers/TriggersPaneHost.h"
#include "platform/Platform.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "triggers/record/TriggerRecord.h"

namespace ui = platform::ui;

using trigger::arrayOf;

namespace {

// Reads the tag of a menu item, or else of any control. Every other sender, null included, gives
// -1, which fails the 1–14 check in addTriggerCriterion and reaches the empty default of
// loadTriggerTypeView.
int64_t criterionTagOf(const platform::Object* sender) {
    if (const auto* item = dynamic_cast<const ui::MenuItem*>(sender)) return item->tag();
    if (const auto* control = dynamic_cast<const ui::Control*>(sender)) return control->tag();
    return -1;
}

}  // namespace

// Summarises one criterion for its table row from what its editor controls hold when called, not
// from a stored trigger; a typeID without a case gives an empty string.
std::string TriggersPane::criterionValueText(int typeID) const {
    const auto& e = triggerEditor;
    const auto& strings = *platform_.strings;
    // A missing pop-up, or one with nothing selected, reads as the localized no-selection text.
    const auto chosenOr = [&strings](const platform::Ref<ui::PopUpButton>& popUp) {
        return popUp && popUp->selectedItem() ? popUp->titleOfSelectedItem()
                                              : strings.localized("trig_crit_lbl_no_selection");
    };
    switch (typeID) {
        case trigger::TriggerTypeApp: {
            std::string text = e.selectedTriggerApp ? (*e.selectedTriggerApp)["name"].stringOr("")
                                                    : strings.localized("trig_crit_lbl_no_selection");
            if (isTicked(e.triggerApp_Frontmost)) {
                text = platform::format("%@ %@", {text, strings.localized("trig_crit_lbl_when_frontmost")});
            }
            return text;
        }
        case trigger::TriggerTypeWiFi:
            return textOf(e.triggerWiFi_ssid);
        case trigger::TriggerTypeIPAddress:
            // With the range box ticked, the row shows the start and end addresses joined by an
            // arrow; otherwise only the start address, whatever the end field holds.
            return isTicked(e.triggerIP_EnableRange)
                       ? textOf(e.triggerIP_Address) + " \u2192 " + textOf(e.triggerIP_AddressEndRange)
                       : textOf(e.triggerIP_Address);
        case trigger::TriggerTypeVPN:
            return textOf(e.triggerTypeVPN_ServiceName);
        case trigger::TriggerTypeDNS: {
            std::string text;
            // Addresses join with ", " in the table's arranged order; with no controller or no
            // rows the summary is empty.
            if (e.dnsAddress_ArrayController) {
                for (const auto& row : e.dnsAddress_ArrayController->arrangedObjects()) {
                    text += (text.empty() ? "" : ", ") + row["Address"].stringOr("");
                }
            }
            return text;
        }
        case trigger::TriggerTypeDisplays: {
            std::string text =
                platform::format("%@ %@", {selectedTitle(e.triggerDisplays_Operator), textOf(e.triggerDisplays_Count)});
            if (isTicked(e.triggerDisplays_IgnoreBuiltIn)) {
                text = platform::format("%@ %@", {text, strings.localized("trig_crit_lbl_external")});
            }
            return text;
        }
        case trigger::TriggerTypeSchedule: {
            std::string days;
            if (e.triggerSched_DayPick1) {
                // Only the first seven segments count, and segment 0 reads the key weekday_abbr_1.
                // Each chosen day is followed by a comma and space, so the day list ends that way
                // when the times are appended.
                for (size_t segment = 0; segment < 7 && segment < e.triggerSched_DayPick1->segmentCount(); ++segment) {
                    if (!e.triggerSched_DayPick1->isSelectedForSegment(segment)) continue;
                    const std::string day = strings.localized("weekday_abbr_" + std::to_string(segment + 1));
                    days = days.empty() ? platform::format("%@, ", {day}) : platform::format("%@ %@, ", {days, day});
                }
            }
            if (days.empty()) days = strings.localized("trig_crit_lbl_sched_no_select");
            const auto time = [this](const platform::Ref<ui::DatePicker>& picker) {
                // A missing picker gives an empty time in the "from - until" part.
                return picker ? platform_.calendar->format(picker->dateValue(), "HH:mm") : std::string();
            };
            return days + platform::format("%@ - %@", {time(e.triggerSched_TimeFrom1), time(e.triggerSched_TimeUntil1)});
        }
        case trigger::TriggerTypePower: {
            // The two exclusive AC boxes win over the battery level. Connected-only is tested
            // first, so with both ticked the row says connected only and ignores the slider.
            if (isTicked(e.triggerPower_acConnectRequired)) return strings.localized("trig_crit_bttn_ac_connected_only");
            if (isTicked(e.triggerPower_acDisconnectRequired)) {
                return strings.localized("trig_crit_bttn_ac_not_connected_only");
            }
            // The slider value is truncated, e.g. 42.7 becomes 42; it reads 0 when the slider is
            // missing.
            const auto level = static_cast<int64_t>(e.triggerPower_Slider ? e.triggerPower_Slider->doubleValue() : 0);
            std::string text = platform::format(strings.localized("trig_crit_lbl_batt_lvl_greater"), {level});
            // Any nonzero tag on the join pop-up (And is tag 1) gives "+", otherwise "|". It
            // appears only when a plain AC box is ticked, connected taking precedence.
            const std::string join =
                e.triggerPower_andOrSelector && e.triggerPower_andOrSelector->selectedTag() != 0 ? "+" : "|";
            if (isTicked(e.triggerPower_acConnected)) {
                text += platform::format(" %@ %@", {join, strings.localized("trig_crit_bttn_ac_connected")});
            } else if (isTicked(e.triggerPower_acDisconnected)) {
                text += platform::format(" %@ %@", {join, strings.localized("trig_crit_bttn_ac_not_connected")});
            }
            return text;
        }
        case trigger::TriggerTypeVolume:
            return chosenOr(triggerVol_VolSelector);
        case trigger::TriggerTypeUSBDevice:
            return chosenOr(triggerUSBDevice_Selector);
        case trigger::TriggerTypeBluetoothDevice:
            return chosenOr(triggerBluetooth_Selector);
        case trigger::TriggerTypeAudioOutput:
            return chosenOr(triggerAudio_Selector);
        case trigger::TriggerTypeCPU:
            // Without the operator, a selection in it, or the percent field, the row says there is
            // no value instead of a half-built comparison.
            if (!e.triggerTypeCPU_Operator || !e.triggerTypeCPU_Operator->selectedItem() || !e.triggerTypeCPU_PercentInput) {
                return strings.localized("trig_crit_lbl_no_value");
            }
            return platform::format("%@ %@%%",
                                    {selectedTitle(e.triggerTypeCPU_Operator), textOf(e.triggerTypeCPU_PercentInput)});
        case trigger::TriggerTypeIdleTime: {
            const std::string minutes = textOf(e.triggerIdleTime_Minutes);
            return platform::format("%@ %@ %@", {selectedTitle(e.triggerIdleTime_Operator), minutes,
                                                 strings.localized(minutes == "1" ? "gen_use_minute" : "gen_use_minutes")});
        }
        default:
            return {};
    }
}

// Adds or replaces the sender type's row. Any row with the same TypeID goes first, so each type
// appears at most once. The new row is appended with criterion name, display name, current summary
// and TypeID as a string.
void TriggersPane::addTriggerCriterion(platform::Object* sender) {
    auto& e = triggerEditor;
    const int64_t typeID = criterionTagOf(sender);
    if (typeID >= 1 && typeID <= 14 && e.triggersConfig_ArrayController) {
        removeCriterion(std::to_string(typeID));
        // kCriterionNames is indexed by typeID - 1, so type 1 is entry 0 and type 14 entry 13; the
        // range check keeps the index in bounds.
        const auto& names = kCriterionNames[static_cast<size_t>(typeID - 1)];
        e.triggersConfig_ArrayController->addObject(platform::Value::dictionary(
            {{"criterion", std::string(names.criterion)},
             {"CriterionDisplayName", platform_.strings->localized(names.displayKey)},
             {"value", criterionValueText(static_cast<int>(typeID))},
             {"TypeID", std::to_string(typeID)}}));
    }
    // The popover closes and the sheet's controls are re-enabled even when the tag was rejected
    // and no row was added.
    if (triggerConfigPopver) triggerConfigPopver->close();
    e.setSheetControlsEnabled(true);
}

// Removes only the first row whose TypeID string matches, and nothing when none does;
// addTriggerCriterion keeps one row per type.
void TriggersPane::removeCriterion(const std::string& typeID) {
    auto& rows = triggerEditor.triggersConfig_ArrayController;
    if (!rows) return;
    const auto arranged = rows->arrangedObjects();
    for (size_t row = 0; row < arranged.size(); ++row) {
        if (arranged[row]["TypeID"].stringOr("") == typeID) {
            rows->removeObjectAtArrangedIndex(row);
            return;
        }
    }
}

void TriggersPane::triggerCriteriaAddRemoveAction(platform::Object* sender) {
    auto& e = triggerEditor;
    const auto* control = dynamic_cast<const ui::SegmentedControl*>(sender);
    // Segment 0 is the add half: it pops the criterion menu up with its first item at 15,15 in the
    // control. Any other segment, or another sender, removes the selected row.
    if (control && control->selectedSegment() == 0) {
        if (e.triggerConfigMenu && e.triggerConfigMenu->numberOfItems() > 0) {
            platform_.application->popUpMenu(e.triggerConfigMenu, e.triggerConfigMenu->itemAtIndex(0), {15, 15}, control);
        }
        return;
    }
    const int64_t selected = e.triggerConfigTable ? e.triggerConfigTable->selectedRow() : -1;
    // A selection past the arranged rows counts as none: it is logged and answered with a beep,
    // and the rows stay as they are.
    if (selected < 0 || !e.triggersConfig_ArrayController ||
        static_cast<size_t>(selected) >= e.triggersConfig_ArrayController->arrangedCount()) {
        platform_.log->write("Row cannot be removed, nothing selected in table.");
        platform_.application->beep();
        return;
    }
    reactiveTriggerConfig(nullptr);
    e.triggersConfig_ArrayController->removeObjectAtArrangedIndex(static_cast<size_t>(selected));
}

// Opens the selected row's editor. The row's criterion name is found in kCriterionNames, and the
// same index in kCriterionTypes gives the editor tag, so both tables must list types in one order.
// An unknown name opens nothing.
void TriggersPane::triggerConfigTableSelectionButton(platform::Object*) {
    auto& e = triggerEditor;
    const int64_t selected = e.triggerConfigTable ? e.triggerConfigTable->selectedRow() : -1;
    const auto* row = selected >= 0 && e.triggersConfig_ArrayController
                          ? e.triggersConfig_ArrayController->arrangedObjectAt(static_cast<size_t>(selected))
                          : nullptr;
    if (!row) {
        platform_.log->write("No selection made");
        return;
    }
    const std::string criterion = (*row)["criterion"].stringOr("");
    for (size_t index = 0; index < kCriterionNames.size(); ++index) {
        if (kCriterionNames[index].criterion == criterion) {
            ui::MenuItem item("");
            item.setTag(trigger::kCriterionTypes[index].editorTag);
            loadTriggerTypeView(&item);
            return;
        }
    }
}

void TriggersPane::loadTriggerTypeView(platform::Object* sender) {
    auto& e = triggerEditor;
    if (!triggerConfigPopver || !triggerConfigPopverVC) return;
    triggerConfigPopverVC->setView(std::make_shared<ui::View>());

    const int64_t tag = criterionTagOf(sender);
    platform::Ref<ui::View> view;
    switch (tag) {
        case 1: view = e.triggerType_WLAN; break;
        case 2: view = e.triggerType_IP; break;
        case 3:
            updateTriggerVPNLabel(nullptr);
            view = e.triggerType_VPN;
            break;
        case 4: view = triggerType_App; break;
        case 5: view = e.triggerType_Schedule; break;
        // Without a battery, the power tag shows the no-battery notice instead of the power
        // controls.
        case 6: view = host_.batteryInstalled() ? e.triggerType_Power : e.triggerTypeNoBatt; break;
        case 7: view = e.triggerType_Display; break;
        case 8: view = e.triggerType_Volume; break;
        case 9:
            // The USB editor first checks USB monitoring's requirement, and shows the no-device
            // notice while the device pop-up has no items.
            checkForUSBMonitoringRequirement(true);
            if (triggerUSBDevice_Selector && triggerUSBDevice_Selector->numberOfItems() == 0) {
                showNoRecognisedUSBDevice();
            }
            view = triggerType_usbDevice;
            break;
        case 10: view = e.triggerType_Bluetooth; break;
        case 11: view = e.triggerType_Audio; break;
        case 12: view = e.triggerType_CPU; break;
        case 13: view = e.triggerType_IdleTime; break;
        case 14: view = e.triggerType_DNS; break;
        default: break;
    }
    // An unknown tag, or an editor view not yet built, gets a zero-sized view, so the sizing below
    // still has a frame to read.
    if (!view) view = std::make_shared<ui::View>(platform::graphics::Rect{0, 0, 0, 0});

    // Its pop-ups may have new items (the devices there now).
    host_.layOutEditorAgain();
    const auto frame = view->frame();
    // The popover takes the view's size with fractions dropped, e.g. 320.6 by 180.4 becomes 320 by
    // 180.
    triggerConfigPopver->setContentSize({std::trunc(frame.width), std::trunc(frame.height)});
    triggerConfigPopverVC->setView(view);
    // Anchored on the left edge of the criteria table's bounds; without the table the popover is
    // filled but not shown.
    if (e.triggerConfigTable) {
        triggerConfigPopver->show(e.triggerConfigTable->bounds(), e.triggerConfigTable, ui::RectEdge::MinX);
    }
    // CPU sampling is followed only for tag 12; the mount table is followed after every editor
    // load.
    if (tag == 12) host_.followCPUSampling();
    host_.followMountTable();
}

// Rebuilds the rows from the trigger being edited; with no trigger they stay empty. Each
// kCriterionTypes entry whose id is among the trigger's type IDs goes through addTriggerCriterion.
// So rows follow that table's order, an ID listed twice gives one row, and summaries come from the
// editor controls as they stand then.
void TriggersPane::updateTriggerConfigTable(platform::Object*) {
    auto& e = triggerEditor;
    if (!e.triggersConfig_ArrayController) return;
    e.triggersConfig_ArrayController->setContent({});
    if (!e.currentTriggerEdit) return;
    const auto typeIDs = trigger::typeIDsOf(*e.currentTriggerEdit);
    for (const auto& type : trigger::kCriterionTypes) {
        bool listed = false;
        for (const auto& id : arrayOf(typeIDs)) {
            listed = listed || trigger::integerValue(id) == type.id;
        }
        if (listed) {
            ui::Button add("");
            add.setTag(type.id);
            addTriggerCriterion(&add);
        }
    }
}
