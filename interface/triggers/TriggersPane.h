#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SettingDeclaration.h"
#include "interface/triggers/TriggerEditorControls.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Setting.h"
#include "platform/foundation/Value.h"
#include "platform/system/UsbDevices.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Popover.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SettingBinding.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "triggers/devices/KorvAudio.h"

namespace platform {
struct Platform;
}  // namespace platform
class InterfaceBuilder;
class PreferencesWindow;
class RunningApps;
class ScreenSaver;
class ScreenSaverExceptionLists;
class TriggersPaneHost;

// The Triggers pane: the trigger list with its controls, the configuration
// sheet with its criterion editors and popover, and the device inputs whose
// pop-ups the editors show (USB devices, Bluetooth devices, audio outputs).
// It saves, runs the engine and ends sessions through its host, the
// controller's side; main thread only, except where said.
class TriggersPane {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    // The sheet shows in the preferences window; a trigger's screen-saver
    // settings start from the screen saver's, its exceptions are edited in
    // the exception lists' popover, the App editor lists the running applications.
    TriggersPane(platform::Platform& platform, TriggersPaneHost& host, PreferencesWindow& preferences,
                 ScreenSaver& screenSaver, ScreenSaverExceptionLists& exceptionLists, RunningApps& runningApps);
    TriggersPane(const TriggersPane&) = delete;
    TriggersPane& operator=(const TriggersPane&) = delete;

    // --- interface/triggers/TriggerEditorInterface.cpp: the list's columns, the
    // sheet, the criterion editors and the IP address picker, made and wired
    void buildEditor(InterfaceBuilder& builder);

    // --- app/ListStore.cpp: the stored list becomes the list's content at launch
    void loadTriggerList();

    // --- interface/triggers/StoredTriggerUpgrades.cpp: older stored triggers -------
    // A trigger's "DNS" text of comma-separated addresses becomes {"Address"} records.
    void convertTriggerDNSTexts();
    // Gives every trigger the missing screen-saver settings and stores the list.
    void backFillTriggerScreenSaverSettings();

    // --- interface/triggers/TriggerTypeIDs.cpp: criterion type lists of the triggers
    void addTriggerTypeID();

    // --- interface/triggers/UsbDeviceInput.cpp: attached USB devices -----------
    // Decides whether USB devices are watched (forced on, the USB editor
    // shown, or an enabled USB trigger while triggers are on) and applies it.
    void checkForUSBMonitoringRequirement(bool force);
    void enableDisableUSBDeviceMonitoring();
    void handleUSBDevicesMatched(const std::vector<platform::system::UsbDevice>& devices);
    void handleUSBDevicesTerminated(const std::vector<platform::system::UsbDevice>& devices);
    // A device without a name changes no entry; the pop-up and the engine follow anyway.
    void updateDeviceDict(const std::string& serial, const std::optional<std::string>& name, bool added);
    void fillUSBDevicePopUp();
    void showNoRecognisedUSBDevice();

    // --- interface/triggers/BluetoothDeviceInput.cpp: paired Bluetooth devices ---
    void updateBluetoothDeviceList();

    // --- interface/triggers/AudioOutputInput.cpp: the audio monitor's changes -----
    void updateCurrentOutputDevice();
    // Called on the audio notification thread; hands the pop-up to the main loop.
    void updateHeadphonesConnected(bool connected);
    void updateTriggerAudioOutputList();

    // --- interface/triggers/TriggerList.cpp: the trigger list's actions ------------
    void triggerTableAddRemoveAction(platform::Object* sender);
    void triggerTableReorderAction(platform::Object* sender);
    // A row dragged from one place to another (the drop position counts the
    // rows before the drop, as the table reports it): the list is reordered
    // and stored, and a running Trigger session ends so the engine chooses
    // again with the new priorities. False, with nothing changed, when either
    // position is outside the list or the row stays where it was.
    bool dropTriggerRow(size_t from, size_t dropPosition);
    void addNewTrigger(platform::Object* sender);
    void moveTriggerUp(platform::Object* sender);
    void moveTriggerDown(platform::Object* sender);
    // Sent by a row's Enabled box after it changed the record's "Enabled".
    void enableDisableTrigger(platform::Object* sender);
    void editTrigger(platform::Object* sender);
    // The trigger list's task, run after every change of the list; registered
    // by registerTriggerListTask (held in triggerMonitoringToken).
    bool handleTriggerListChange();
    void registerTriggerListTask();

    // --- interface/triggers/TriggerValidation.cpp, TriggerSave.cpp: the sheet's save -
    void errorCheckTriggerConfig(platform::Object* sender);
    // The validation's report: the failing rules' texts in order; "" when all pass.
    std::string triggerConfigErrors() const;
    void saveNewTrigger(const std::vector<std::string>& typeIDs);

    // --- interface/triggers/CriteriaTable.cpp: the criteria rows and the popover ---
    void triggerCriteriaAddRemoveAction(platform::Object* sender);
    // The sender's tag is a criterion editor's tag.
    void loadTriggerTypeView(platform::Object* sender);
    // The sender's tag is the criterion's type number.
    void addTriggerCriterion(platform::Object* sender);
    void removeCriterion(const std::string& typeID);
    void triggerConfigTableSelectionButton(platform::Object* sender);
    void updateTriggerConfigTable(platform::Object* sender);
    // The one-line summary of a criterion type's editor controls.
    std::string criterionValueText(int typeID) const;

    // --- interface/triggers/CriterionEditors.cpp: dependent controls and reset ------
    void reactiveTriggerConfig(platform::Object* sender);
    // The sheet's screen-saver delay label from its slider.
    void updateTriggerScreenSaverSliderLabel(platform::Object* sender);
    void cleanTriggerConfigWindow();

    // --- interface/triggers/ValuePickers.cpp: values filled from the machine -------
    void getCurrentSSIDForNewTrigger(platform::Object* sender);
    void getCurrentIPForNewTrigger(platform::Object* sender);
    void selectIPAddressFromPicker(platform::Object* sender);
    void cancelIPSelectinFromPicker(platform::Object* sender);
    void updateTriggerVPNLabel(platform::Object* sender);
    void dnsTableAddRemove(platform::Object* sender);
    void updateTriggerDnsTable(platform::Object* sender);
    void triggerAppCriterionSelectionChanged(platform::Object* sender);

    // --- The switch: while on, the engine runs (app/triggers/TriggerSwitch.cpp) ------
    platform::Setting<bool> enabled;
    platform::Ref<platform::ui::Button> enableBox;
    void bindSwitch();

    // --- The list --------------------------------------------------------------
    platform::Ref<platform::ui::ArrayController<platform::Value>> triggers_ArrayController;  // TriggerRecords
    platform::Ref<platform::ui::TableView> triggerNamesTable;
    // The add/remove control of the trigger table (two levels below its pane).
    platform::Ref<platform::ui::SegmentedControl> triggerAddRemove;
    uint64_t triggerMonitoringToken = 0;  // the list's task
    bool storedTriggerDataUnreadable = false;  // the stored list could not be read at launch

    // --- The sheet and its criterion editors -------------------------------------
    TriggerEditorControls triggerEditor;  // the configuration sheet and its criterion editors
    bool runningAppsTriggerWindowIsOpen = false;  // the trigger configuration sheet is up
    platform::Ref<platform::ui::Button> trigger_AllowClosedDisplaySleep;
    platform::Ref<platform::ui::Popover> triggerConfigPopver;  // the trigger criterion popover
    platform::Ref<platform::ui::ViewController> triggerConfigPopverVC;
    platform::Ref<platform::ui::View> triggerType_App;  // the App criterion editor's view
    std::vector<platform::Value> triggerAppTableContents;
    platform::Ref<platform::ui::Button> triggerAppNoShowProc;  // the App editor's twin of the session picker's box
    platform::Ref<platform::ui::TextField> triggerAppPickSearch;
    platform::Ref<platform::ui::PopUpButton> triggerVol_VolSelector;  // the trigger editor's mounted volumes
    platform::Ref<platform::ui::PopUpButton> triggerUSBDevice_Selector;  // attached USB devices
    platform::Ref<platform::ui::PopUpButton> triggerBluetooth_Selector;  // paired Bluetooth devices
    platform::Ref<platform::ui::PopUpButton> triggerAudio_Selector;      // audio outputs
    platform::Ref<platform::ui::View> triggerType_usbDevice;             // the USB criterion editor's view

    // --- The device inputs ---------------------------------------------------------
    std::unique_ptr<KorvAudio> ODMonitor;  // audio-output monitor, started at set-up
    // --- The USB devices ------------------------------------------------------------
    platform::Value::Dictionary deviceDictionary;  // attached USB devices by name and serial
    std::map<std::string, int> usbAttachCounts;    // how many devices share each key of the table
    bool usbMonitoringEnabled = false;             // as last decided; the service says whether it runs

private:
    // Moves a record to another index of the list and stores the lists.
    bool moveTriggerRecord(size_t from, size_t to);
    void moveSelectedTrigger(int delta);
    // Shows one of the editor's alerts. While it is up, a press made behind
    // it (Save again, the list's row double-clicked again) is answered by it.
    void showEditorAlert(const std::function<void()>& show);
    bool refusedWhileAlertUp();

    platform::Platform& platform_;
    TriggersPaneHost& host_;
    PreferencesWindow& preferences_;
    ScreenSaver& screenSaver_;
    ScreenSaverExceptionLists& exceptionLists_;
    RunningApps& runningApps_;
    platform::ui::SettingBinding switchBinding_;  // after the setting it binds
    bool editorAlertUp_ = false;
};
