// The sheet's save: every rule runs, each failing one adds its text; with no
// failure the trigger is stored, otherwise the alert lists them all.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ControlReads.h"
#include "interface/alerts/KorvAlert.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/Platform.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "triggers/record/TriggerRecord.h"

namespace ui = platform::ui;

namespace {

// A missing field counts as empty, so an editor whose field was never made fails its rule instead
// of passing it.
bool isEmpty(const platform::Ref<ui::TextField>& field) { return !field || field->stringValue().empty(); }

// A missing pop-up, or one with no selected item, counts as having no choice.
bool hasChoice(const platform::Ref<ui::PopUpButton>& popUp) { return popUp && popUp->selectedItem(); }

// Reads the "TypeID" text of each criteria row in display order. A row without one gives "". A
// missing controller gives an empty list, which fails the no-criteria rule.
std::vector<std::string> criteriaTypeIDs(const platform::Ref<ui::ArrayController<platform::Value>>& rows) {
    std::vector<std::string> ids;
    if (rows) {
        for (const auto& row : rows->arrangedObjects()) ids.push_back(row["TypeID"].stringOr(""));
    }
    return ids;
}

}  // namespace

std::string TriggersPane::triggerConfigErrors() const {
    const auto& e = triggerEditor;
    const auto& strings = *platform_.strings;
    const auto ids = criteriaTypeIDs(e.triggersConfig_ArrayController);
    // Type numbers are matched as decimal texts, so type 3 matches only a row whose TypeID is
    // exactly "3".
    const auto has = [&ids](int type) { return std::find(ids.begin(), ids.end(), std::to_string(type)) != ids.end(); };
    std::string report;
    // Appends the localized text only when the rule applies and fails. The order of the calls
    // below is the order of the report, and the texts are joined with nothing between them.
    const auto rule = [&](bool applies, bool fails, std::string_view key) {
        if (applies && fails) report += strings.localized(key);
    };

    const std::string name = textOf(e.triggerNameField);
    rule(true, name.empty(), "trig_err_name");
    rule(true, ids.empty(), "trig_err_no_criteria");
    rule(has(trigger::TriggerTypeApp), !e.selectedTriggerApp, "trig_err_app");
    rule(has(trigger::TriggerTypeWiFi), isEmpty(e.triggerWiFi_ssid), "trig_err_wifi");
    rule(has(trigger::TriggerTypeIPAddress), isEmpty(e.triggerIP_Address), "trig_err_ip");
    rule(has(trigger::TriggerTypeIPAddress) && isTicked(e.triggerIP_EnableRange),
         isEmpty(e.triggerIP_Address) || isEmpty(e.triggerIP_AddressEndRange), "trig_err_ip_2");
    rule(has(trigger::TriggerTypeVPN), isEmpty(e.triggerTypeVPN_ServiceName), "trig_err_vpn");
    rule(has(trigger::TriggerTypeDNS), !e.dnsAddress_ArrayController || e.dnsAddress_ArrayController->arrangedCount() == 0,
         "trig_err_dns");
    bool anyDay = false;
    // At most seven segments are read, and fewer if the control has fewer. Without the day picker
    // no day counts as chosen, so a Schedule criterion then always fails.
    for (size_t day = 0; e.triggerSched_DayPick1 && day < 7 && day < e.triggerSched_DayPick1->segmentCount(); ++day) {
        anyDay = anyDay || e.triggerSched_DayPick1->isSelectedForSegment(day);
    }
    rule(has(trigger::TriggerTypeSchedule), !anyDay, "trig_err_sched");
    // A time field showing a text that is no time would be saved as the time it held before.
    const auto refused = [](const platform::Ref<ui::DatePicker>& picker) { return picker && picker->refusedText(); };
    rule(has(trigger::TriggerTypeSchedule), refused(e.triggerSched_TimeFrom1) || refused(e.triggerSched_TimeUntil1),
         "trig_err_sched_time");
    rule(has(trigger::TriggerTypeDisplays),
         selectedIndexOf(e.triggerDisplays_Operator) <= trigger::DisplayCountFewerThan && isEmpty(e.triggerDisplays_Count),
         "trig_err_displays");
    rule(has(trigger::TriggerTypeVolume), !hasChoice(triggerVol_VolSelector), "trig_err_vol");
    // The placeholder of an empty device list is no device.
    rule(has(trigger::TriggerTypeUSBDevice),
         !hasChoice(triggerUSBDevice_Selector) || !triggerUSBDevice_Selector->isEnabled(), "trig_err_usb");
    rule(has(trigger::TriggerTypeBluetoothDevice), !hasChoice(triggerBluetooth_Selector), "trig_err_bluetooth");
    rule(has(trigger::TriggerTypeCPU), isEmpty(e.triggerTypeCPU_PercentInput), "trig_err_cpu");
    rule(has(trigger::TriggerTypeIdleTime), isEmpty(e.triggerIdleTime_Minutes), "trig_err_idle");
    // Without the list, no duplicate check runs.
    if (triggers_ArrayController) {
        const std::string editedName =
            e.currentTriggerEdit ? (*e.currentTriggerEdit)["Name"].stringOr("") : std::string();
        for (const auto& record : triggers_ArrayController->content()) {
            const bool sameName = record["Name"].stringOr("") == name && record["Name"].isString();
            // Runs once per record, so two stored triggers with the same name add the text twice.
            // Keeping a trigger's own name while editing it is no duplicate. For example, editing
            // "Home" and keeping "Home" passes, but renaming it to a name another record holds
            // fails.
            rule(true, sameName && (!e.currentTriggerEdit || editedName != name), "trig_err_duplicate");
        }
    }
    rule(has(trigger::TriggerTypeAudioOutput), !hasChoice(triggerAudio_Selector), "trig_err_audio");
    return report;
}

// A Save pressed while the alert is up only beeps. On success the criterion type IDs are read
// again from the rows and handed to saveNewTrigger.
void TriggersPane::errorCheckTriggerConfig(platform::Object*) {
    if (refusedWhileAlertUp()) return;
    const std::string report = triggerConfigErrors();
    if (report.empty()) {
        saveNewTrigger(criteriaTypeIDs(triggerEditor.triggersConfig_ArrayController));
        return;
    }
    platform_.application->beep();
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
    const auto alert = std::make_shared<ui::Alert>(*platform_.application);
    alert->setMessageText(platform_.strings->localized("trig_err_title"));
    alert->setInformativeText(report);
    // runModal blocks, so the lambda's by-reference capture outlives no local. The flag set around
    // it answers repeated presses.
    showEditorAlert([&] { alert->runModal(); });
}

void TriggersPane::showEditorAlert(const std::function<void()>& show) {
    // The flag is true only while show runs. It is cleared as soon as show returns.
    editorAlertUp_ = true;
    show();
    editorAlertUp_ = false;
}

bool TriggersPane::refusedWhileAlertUp() {
    // Beeps only when refusing, so a caller just returns on true.
    if (editorAlertUp_) platform_.application->beep();
    return editorAlertUp_;
}
