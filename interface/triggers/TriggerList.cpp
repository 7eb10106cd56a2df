// The trigger list's actions: add, remove, move, switch one trigger on or
// off, and open a stored trigger in the configuration sheet; and the task
// that follows every change of the list.

#include <string>

#include "core/ControlReads.h"
#include "core/PreferenceKeys.h"
#include "core/SettingDeclaration.h"
#include "core/StoredList.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/alerts/KorvAlert.h"
#include "features/running_apps/RunningApps.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/triggers/TriggersPaneHost.h"
#include "platform/Platform.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "triggers/record/TriggerRecord.h"

namespace ui = platform::ui;

using trigger::arrayOf;
using platform::Value;

namespace {

// Returns -1 when the sender is not a segmented control. Callers test for 0, so a foreign sender
// takes their second branch (remove, or move down).
int64_t selectedSegmentOf(const platform::Object* sender) {
    const auto* control = dynamic_cast<const ui::SegmentedControl*>(sender);
    return control ? control->selectedSegment() : -1;
}

}  // namespace

namespace {

// Of the three flags, only the enable flag is marked to be saved with the window.
constexpr SettingDeclaration kTriggersEnableTriggers{
    .key = PrefKey::EnableTriggers, .kind = StoredKind::Flag, .savedWithWindow = true};
constexpr SettingDeclaration kTriggersDisableTriggers{.key = PrefKey::DisableTriggers, .kind = StoredKind::Flag};
constexpr SettingDeclaration kTriggersEnableTriggersOnLaunch{
    .key = PrefKey::EnableTriggersOnLaunch, .kind = StoredKind::Flag};

}  // namespace

const SettingDeclarations& TriggersPane::declaredSettings() {
    // Built once on first call and shared by every later call.
    static const SettingDeclarations all{
        &kTriggersEnableTriggers, &kTriggersDisableTriggers, &kTriggersEnableTriggersOnLaunch};
    return all;
}

TriggersPane::TriggersPane(platform::Platform& platform, TriggersPaneHost& host, PreferencesWindow& preferences,
                           ScreenSaver& screenSaver, ScreenSaverExceptionLists& exceptionLists, RunningApps& runningApps)
    : enabled(*platform.defaults, kTriggersEnableTriggers.key),
      platform_(platform),
      host_(host),
      preferences_(preferences),
      screenSaver_(screenSaver),
      exceptionLists_(exceptionLists),
      runningApps_(runningApps) {}

// Ties the pane's checkbox to the enabled setting. The binding object is kept in switchBinding_.
void TriggersPane::bindSwitch() { switchBinding_ = platform::ui::bindCheckbox(enableBox, enabled); }

bool TriggersPane::handleTriggerListChange() {
    // Any change to the trigger list makes the host follow app and process monitoring again. The
    // task is always told true.
    host_.followAppAndProcessMonitoring();
    return true;
}

void TriggersPane::registerTriggerListTask() {
    // Without the array controller there is no list to observe, and no task is added.
    if (!triggers_ArrayController) {
        return;
    }
    const auto& list = triggers_ArrayController->contentList();
    // A token of 0 means no task yet. An earlier task is removed before the new one is added, so
    // calling this again never stacks tasks.
    if (triggerMonitoringToken != 0) {
        list->removeTask(triggerMonitoringToken);
    }
    // The task captures this, so the pane must outlive the list's task.
    triggerMonitoringToken = list->addTask([this](const platform::ObservableList<platform::Value>&) {
        return handleTriggerListChange();
    });
}

void TriggersPane::triggerTableAddRemoveAction(platform::Object* sender) {
    // Segment 0 is "+"; segment 1, or -1 from a foreign sender, removes the selected row.
    if (selectedSegmentOf(sender) == 0) {
        addNewTrigger(sender);
    } else {
        host_.removeSelectedRow(sender);
    }
}

void TriggersPane::triggerTableReorderAction(platform::Object* sender) {
    // Segment 0 is the up arrow, anything else moves down.
    if (selectedSegmentOf(sender) == 0) {
        moveTriggerUp(sender);
    } else {
        moveTriggerDown(sender);
    }
}

bool TriggersPane::moveTriggerRecord(size_t from, size_t to) {
    auto& list = triggers_ArrayController;
    // Both positions must lie in the current list and differ. For example, with 3 rows, moving to
    // 3 fails.
    if (!list || from >= list->content().size() || to >= list->content().size() || from == to) {
        return false;
    }
    // Copied before removal, since removing the row destroys the element in the list.
    const Value moving = list->content()[from];
    list->removeObjectAtArrangedIndex(from);
    // Insertion counts positions in the shortened list. With [A,B,C], 2 to 1 gives [A,B] then
    // [A,C,B]; 0 to 1 gives [B,C] then [B,A,C].
    list->insertAtContentIndex(to, moving);
    // The moved trigger stays selected, so that the next click moves it on.
    if (triggerNamesTable) triggerNamesTable->selectRowIndexes({to}, false);
    // The new order is stored at once.
    host_.saveLists(nullptr);
    // A running session ends so the engine chooses again by the new priorities.
    if (host_.triggerSessionRunning()) {
        host_.endSession();
    }
    return true;
}

void TriggersPane::moveSelectedTrigger(int delta) {
    const int64_t row = triggerNamesTable ? triggerNamesTable->selectedRow() : -1;
    // There is no move, and a beep, when nothing is selected, at the top moving up, or at the last
    // row moving down (for example, row 2 of 3 plus 1 gives 3, which moveTriggerRecord refuses).
    if (row < 0 || row + delta < 0 || !moveTriggerRecord(static_cast<size_t>(row), static_cast<size_t>(row + delta))) {
        platform_.application->beep();
    }
}

bool TriggersPane::dropTriggerRow(size_t from, size_t dropPosition) {
    // Rows below the dragged one move up by one once it is taken out.
    return moveTriggerRecord(from, dropPosition > from ? dropPosition - 1 : dropPosition);
}

void TriggersPane::moveTriggerUp(platform::Object*) { moveSelectedTrigger(-1); }

void TriggersPane::moveTriggerDown(platform::Object*) { moveSelectedTrigger(1); }

void TriggersPane::enableDisableTrigger(platform::Object* sender) {
    // When a session runs, the record named like the active trigger is looked up. If it is now
    // off, has no match, or there is no active trigger, ownerEnabled stays false and the session
    // ends.
    if (host_.triggerSessionRunning() && triggers_ArrayController) {
        const auto& owner = host_.activeTrigger();
        bool ownerEnabled = false;
        for (const auto& record : triggers_ArrayController->content()) {
            if (owner && record["Name"].stringOr("") == *owner) {
                ownerEnabled = trigger::flag(record, "Enabled");
                break;
            }
        }
        if (!ownerEnabled) host_.endSession();
    }
    // A running engine then evaluates the list again with the new Enabled states.
    if (host_.engineRunning()) host_.evaluateTriggers();
    host_.followSessionScreenSaverExceptions();
    host_.saveLists(sender);
}

void TriggersPane::addNewTrigger(platform::Object*) {
    auto& e = triggerEditor;
    // Clearing currentTriggerEdit makes saveNewTrigger append rather than replace.
    cleanTriggerConfigWindow();
    e.currentTriggerEdit.reset();
    // The new record starts with only a default name; saveNewTrigger fills in the rest from the
    // controls.
    e.aNewTrigger = Value::dictionary({{"Name", "New Trigger"}});
    host_.endSheets();
    // The host's other sheets are ended first; the sheet opens only with a preferences window.
    if (preferences_.prefsWindow && e.triggerConfigWindow) preferences_.prefsWindow->beginSheet(e.triggerConfigWindow);
}

void TriggersPane::editTrigger(platform::Object*) {
    auto& e = triggerEditor;
    const auto& strings = *platform_.strings;
    // Nothing opens while an editor alert is up.
    if (refusedWhileAlertUp()) return;
    cleanTriggerConfigWindow();
    const int64_t row = triggerNamesTable ? triggerNamesTable->selectedRow() : -1;
    // The selection must be a row of the list holding a dictionary; anything else shows the
    // cannot-edit alert and leaves the sheet closed.
    if (row < 0 || !triggers_ArrayController || static_cast<size_t>(row) >= triggers_ArrayController->content().size() ||
        !triggers_ArrayController->content()[static_cast<size_t>(row)].isDictionary()) {
        showEditorAlert([&] {
            KorvAlert::displayAlert(platform_, strings.localized("error_trigger_edit_title"),
                                    strings.localized("error_trigger_edit_body"));
        });
        return;
    }
    // The row is kept so saveNewTrigger can put the edited record back in the same place.
    e.currentTriggerEditIndex = static_cast<uint64_t>(row);
    // The stored record is kept so saveNewTrigger can find and remove the old row later.
    e.currentTriggerEdit = triggers_ArrayController->content()[static_cast<size_t>(row)];
    const Value& record = *e.currentTriggerEdit;
    host_.endSheets();

    const std::string name = record["Name"].stringOr("");
    // Only the name is carried over, so keys of criteria removed in the sheet are not written
    // again on save.
    e.aNewTrigger = Value::dictionary({{"Name", name}});
    // The trigger's Enabled state survives an edit unchanged.
    e.ct_Enabled = trigger::flag(record, "Enabled");
    if (e.triggerNameField) e.triggerNameField->setStringValue(name);

    // These keys are presence flags. saveNewTrigger writes AllowSysSleepOnClsdDisp only as false
    // when its box is unticked, so its presence unticks the box.
    if (record.contains("AllowDisplaySleep")) setTicked(e.trigger_AllowDispZzz, true);
    if (record.contains("AllowSysSleepOnClsdDisp")) setTicked(trigger_AllowClosedDisplaySleep, false);
    if (record.contains("AllowScreenSaver")) setTicked(e.trigger_AllowSS, true);

    // The running apps and processes are refreshed while the sheet is loaded.
    runningApps_.maintainRunningAppsAndProcesses(nullptr);

    bool refused = false;
    // Marks the edit as refused and shows an alert naming the trigger, with the stored value in
    // the body.
    const auto cantEdit = [&](std::string_view key, const std::string& stored) {
        refused = true;
        showEditorAlert([&] {
            KorvAlert::displayAlert(platform_, platform::format(strings.localized("trig_err_cant_edit"), {name}),
                                    platform::format(strings.localized(key), {stored}));
        });
    };
    // A stored title that the pop-up no longer lists refuses the edit instead of choosing another
    // item.
    const auto choose = [&](const platform::Ref<ui::PopUpButton>& popUp, const char* key, std::string_view errorKey) {
        const std::string stored = record[key].stringOr("");
        if (!popUp || !popUp->itemWithTitle(stored)) {
            cantEdit(errorKey, stored);
        } else {
            popUp->selectItemWithTitle(stored);
        }
    };
    const Value typeIDs = trigger::typeIDsOf(record);
    // TypeIDs are stored as text such as "3"; integerValue turns each into a number before
    // comparing.
    const auto has = [&typeIDs](int type) {
        for (const auto& id : arrayOf(typeIDs)) {
            if (trigger::integerValue(id) == type) return true;
        }
        return false;
    };

    if (has(trigger::TriggerTypeApp)) {
        setTicked(e.triggerApp_Frontmost, trigger::flag(record, "RequireAppFrontmost"));
        e.selectedTriggerApp = Value::dictionary({{"name", record["App"].stringOr("")}});
    }
    if (has(trigger::TriggerTypeWiFi) && e.triggerWiFi_ssid) e.triggerWiFi_ssid->setStringValue(record["SSID"].stringOr(""));
    if (has(trigger::TriggerTypeIPAddress) && e.triggerIP_Address) {
        e.triggerIP_Address->setStringValue(record["IPAddress"].stringOr(""));
    }
    // A stored end address ticks the range box whatever the record's criteria.
    if (record.contains("IPAddressEndRange")) {
        setTicked(e.triggerIP_EnableRange, true);
        if (e.triggerIP_AddressEndRange) e.triggerIP_AddressEndRange->setStringValue(record["IPAddressEndRange"].stringOr(""));
    }
    if (has(trigger::TriggerTypeVPN)) {
        // The VPN label is refreshed first; the stored VPN must match its service name, or the
        // edit is refused.
        updateTriggerVPNLabel(nullptr);
        const std::string stored = record["VPN"].stringOr("");
        if (!e.triggerTypeVPN_ServiceName || e.triggerTypeVPN_ServiceName->stringValue() != stored) {
            cantEdit("trig_err_vpn_edit", stored);
        }
    }
    if (has(trigger::TriggerTypeDNS) && e.dnsAddress_ArrayController) {
        e.dnsAddress_ArrayController->setContent(arrayOf(record["DNS"]));
    }
    if (has(trigger::TriggerTypeDisplays)) {
        if (e.triggerDisplays_Operator) e.triggerDisplays_Operator->selectItemAtIndex(trigger::integerValue(record["DisplaysOperator"]));
        if (e.triggerDisplays_Count) e.triggerDisplays_Count->setStringValue(record["DisplayCount"].stringOr(""));
        setTicked(e.triggerDisplays_IgnoreBuiltIn, trigger::flag(record, "IgnoreBuiltIn"));
    }
    if (has(trigger::TriggerTypeSchedule)) {
        const platform::Date now = platform_.clock->now();
        const auto timeOf = [&](const char* key) {
            const std::string text = record[key].stringOr("");
            const auto colon = text.find(':');
            // "09:30" gives hour 9 and minute 30. Text without a colon is read whole as the hour,
            // with minute 0.
            const int hour = static_cast<int>(trigger::integerValue(Value(text.substr(0, colon))));
            const int minute =
                colon == std::string::npos ? 0 : static_cast<int>(trigger::integerValue(Value(text.substr(colon + 1))));
            // The stored time of day is placed on today's date, for the pickers.
            return platform_.calendar->todayAt(hour, minute, now);
        };
        if (e.triggerSched_TimeFrom1) e.triggerSched_TimeFrom1->setDateValue(timeOf("StartTime"));
        if (e.triggerSched_TimeUntil1) e.triggerSched_TimeUntil1->setDateValue(timeOf("StopTime"));
        for (const auto& day : arrayOf(record["Days"])) {
            // A damaged store may hold anything here: only weekdays 1 to 7 select.
            const int64_t number = trigger::integerValue(day);
            if (number >= 1 && number <= 7 && e.triggerSched_DayPick1) {
                // Weekday 1 selects segment 0, matching saveNewTrigger's day + 1.
                e.triggerSched_DayPick1->setSelected(true, static_cast<size_t>(number - 1));
            }
        }
    }
    if (has(trigger::TriggerTypePower)) {
        if (e.triggerPower_Slider) e.triggerPower_Slider->setDoubleValue(static_cast<double>(trigger::integerValue(record["BatteryThreshold"])));
        // saveNewTrigger stores these as "1" or "0", so any non-zero number ticks the box.
        setTicked(e.triggerPower_acConnected, trigger::integerValue(record["ActivateOnAC"]) != 0);
        setTicked(e.triggerPower_acDisconnected, trigger::integerValue(record["ActivateOnNoAC"]) != 0);
        setTicked(e.triggerPower_acConnectRequired, trigger::integerValue(record["RequireAC"]) != 0);
        setTicked(e.triggerPower_acDisconnectRequired, trigger::integerValue(record["RequireNoAC"]) != 0);
        if (e.triggerPower_andOrSelector) e.triggerPower_andOrSelector->selectItemWithTag(trigger::integerValue(record["AndOr"]));
    }
    if (has(trigger::TriggerTypeVolume)) choose(triggerVol_VolSelector, "Volume", "trig_err_vol_edit");
    if (has(trigger::TriggerTypeUSBDevice)) choose(triggerUSBDevice_Selector, "USBDevice", "trig_err_usb_edit");
    if (has(trigger::TriggerTypeBluetoothDevice)) {
        choose(triggerBluetooth_Selector, "BluetoothDevice", "trig_err_bluetooth_edit");
    }
    if (has(trigger::TriggerTypeAudioOutput)) choose(triggerAudio_Selector, "AudioOutput", "trig_err_audio_edit");
    if (has(trigger::TriggerTypeCPU)) {
        if (e.triggerTypeCPU_PercentInput) e.triggerTypeCPU_PercentInput->setStringValue(record["CPU"].stringOr(""));
        if (e.triggerTypeCPU_Operator) e.triggerTypeCPU_Operator->selectItemAtIndex(trigger::integerValue(record["CPUOperator"]));
    }
    if (has(trigger::TriggerTypeIdleTime)) {
        if (e.triggerIdleTime_Minutes) e.triggerIdleTime_Minutes->setStringValue(record["IdleTime"].stringOr(""));
        if (e.triggerIdleTime_Operator) {
            e.triggerIdleTime_Operator->selectItemAtIndex(trigger::integerValue(record["IdleTimeOperator"]));
        }
    }

    if (e.triggerSSSlider) {
        // The delay comes from screenSaverSettingOf for this record, given the screen saver's own
        // delayStep.
        const Value delay =
            trigger::screenSaverSettingOf(record, "Screen Saver Delay", screenSaver_.delayStep.get());
        e.triggerSSSlider->setDoubleValue(static_cast<double>(trigger::integerValue(delay)));
    }
    if (const auto& exceptions = exceptionLists_.trigger_screenSaverExc_ArrayController) {
        exceptions->setContent(arrayOf(trigger::screenSaverSettingOf(record, "Screen Saver Exceptions",
                                                                     screenSaver_.exceptions.get())));
    }

    // Any refusal discards the half-loaded controls and never shows the sheet.
    if (refused) {
        cleanTriggerConfigWindow();
        return;
    }
    // The dependent controls are set from the loaded values before the sheet is shown; the
    // criteria table is filled after it begins.
    reactiveTriggerConfig(nullptr);
    if (preferences_.prefsWindow && e.triggerConfigWindow) preferences_.prefsWindow->beginSheet(e.triggerConfigWindow);
    updateTriggerConfigTable(nullptr);
}

// Launch: the stored list becomes the list's content. A stored value that is
// not a list is logged and stays in the store until the list has rows of its own.
void TriggersPane::loadTriggerList() {
    // Nothing is loaded without a list or a defaults store.
    if (!triggers_ArrayController || !platform_.defaults) {
        return;
    }
    // Whether the stored value was unreadable is recorded in storedTriggerDataUnreadable.
    triggers_ArrayController->setContent(
        readStoredList(*platform_.defaults, *platform_.log, PrefKey::TriggerData,
                       "The stored trigger list is not a list; it is kept in the preferences unchanged",
                       &storedTriggerDataUnreadable));
}
