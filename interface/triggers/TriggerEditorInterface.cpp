// The trigger list of the Triggers pane, the configuration sheet, the
// criteria menu, the IP address picker and the wiring of every control to
// the pane's operations (Cancel to its host's).

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/InterfaceBuilder.h"
#include "interface/triggers/CriterionEditorViews.h"
#include "interface/triggers/CriterionNames.h"
#include "interface/triggers/EditorLayout.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/triggers/TriggersPaneHost.h"
#include "platform/Platform.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Window.h"
#include "triggers/record/TriggerRecord.h"

namespace ui = platform::ui;
using editor_layout::caption;
using editor_layout::nameAfter;
using editor_layout::put;
using platform::Ref;

namespace {

// The control sends the owner's operation with itself as sender.
template <class Owner, class Control>
void wire(Owner& owner, const Ref<Control>& control, void (Owner::*operation)(platform::Object*), std::string name) {
    // A null control gets no action. The owner is captured by reference, so it must outlive the
    // control. The name is stored with the action beside the callback.
    if (control) {
        control->setAction([&owner, operation](platform::Object* sender) { (owner.*operation)(sender); },
                           std::move(name));
    }
}

Ref<ui::SegmentedControl> twoSegments(std::string first, std::string second) {
    // Two segments with momentary tracking, so the control acts as a pair of buttons. The actions
    // in the trigger list read the clicked segment, 0 or 1, from selectedSegment.
    auto control = std::make_shared<ui::SegmentedControl>(2, ui::SegmentSwitchTracking::Momentary);
    control->setLabel(std::move(first), 0);
    control->setLabel(std::move(second), 1);
    return control;
}

// The criteria a trigger holds, by the names a person reads in the sheet.
std::string criteriaNames(const platform::Platform& platform, const platform::Value& record) {
    std::string names;
    const platform::Value typeIDs = trigger::typeIDsOf(record);
    for (const auto& id : trigger::arrayOf(typeIDs)) {
        const int64_t type = trigger::integerValue(id);
        // Type numbers are 1-based positions in kCriterionNames. A 0, a negative number or one
        // past the table's size is skipped, so a damaged record never indexes out of range.
        if (type < 1 || type > static_cast<int64_t>(kCriterionNames.size())) continue;
        // Type 1 reads entry 0, type 2 entry 1, and so on.
        const std::string_view key = kCriterionNames[static_cast<size_t>(type - 1)].displayKey;
        // Joins the names with ", " after the first. Without a strings service the raw display key
        // is shown instead of its localized text.
        names += (names.empty() ? "" : ", ") + (platform.strings ? platform.strings->localized(key) : std::string(key));
    }
    return names;
}

// The list of the Triggers pane: name, enabled box and criteria per row, the
// +/- and the move control under it. The table and its controls share a box
// inside the pane, so the list store knows the +/- as the trigger list's.
void buildTriggerList(InterfaceBuilder& b, TriggersPane& pane, const platform::Platform& platform) {
    auto& e = pane.triggerEditor;
    // Both the table and the +/- are needed: the reorder control is placed in the +/-'s superview.
    if (!pane.triggerNamesTable || !pane.triggerAddRemove) return;
    auto& table = *pane.triggerNamesTable;
    while (!table.tableColumns().empty()) table.removeTableColumn(table.tableColumns().back().get());
    // The identifiers are the trigger record's keys, so each column reads its own field of the
    // row's dictionary.
    table.addColumnsWithIdentifiers({"Name", "Enabled", "TypeIDs"});
    table.tableColumns()[0]->setWidth(170);
    table.tableColumns()[1]->setWidth(70);
    // Column 1 is the Enabled box; wireTriggerEditor gives this column its enableDisableTrigger
    // action by the same index.
    table.tableColumns()[1]->setCellKind(ui::TableCellKind::CheckBox);
    table.tableColumns()[2]->setWidth(270);
    // The criteria column does not show the raw TypeIDs value; it shows the joined display names
    // from criteriaNames for the whole row.
    table.tableColumns()[2]->setCellText(
        [&platform](const platform::Value& row) { return criteriaNames(platform, row); });

    // Placed beside the +/- with the pane's other controls.
    e.triggerReorder = twoSegments("\u25B2", "\u25BC");
    e.triggerReorder->accessibilityLabel = b.text("pref_trig_move");
    // Without a superview the control is still kept in the editor but is not shown.
    if (ui::View* box = pane.triggerAddRemove->superview()) box->addSubview(e.triggerReorder);
}

// The sheet: the name, the criteria with their +/-, the session options, the
// exceptions, then Cancel (Escape) and Save.
void buildSheet(InterfaceBuilder& b, TriggersPane& pane, const platform::Platform& platform) {
    auto& e = pane.triggerEditor;
    // The sheet starts with an empty frame and a title bar only.
    e.triggerConfigWindow = std::make_shared<ui::Window>(*platform.application,
                                                         platform::graphics::Rect{}, ui::WindowStyle::Titled);
    e.triggerConfigWindow->setTitle(b.text("trig_config_title"));
    const Ref<ui::View>& content = e.triggerConfigWindow->contentView();
    e.triggerNameField = put(content, std::make_shared<ui::TextField>());
    e.triggersConfig_ArrayController = std::make_shared<ui::ArrayController<platform::Value>>();
    e.triggerConfigTable = put(content, std::make_shared<ui::TableView>());
    // The criteria table shows whatever rows its array controller holds.
    e.triggerConfigTable->bind(e.triggersConfig_ArrayController.get());
    e.triggerConfigTable->addColumnsWithIdentifiers({"CriterionDisplayName", "value"});
    // Segment 0 is "+", segment 1 is "-"; triggerCriteriaAddRemoveAction is wired to it later.
    e.triggerConfigAddRemove = put(content, twoSegments("+", "-"));
    nameAfter(*e.triggerNameField, b.text("trig_config_lbl_name"));
    nameAfter(*e.triggerConfigTable, b.text("trig_config_lbl_criteria"));
    // The table and its +/- share the criteria label's text.
    nameAfter(*e.triggerConfigAddRemove, b.text("trig_config_lbl_criteria"));

    e.triggerConfigMenu = std::make_shared<ui::Menu>();
    // One menu item per criterion type, in kCriterionTypes order. The title comes from entry id -
    // 1 of kCriterionNames. The tag is the type's editorTag, and loadTriggerTypeView is later
    // wired to each item.
    for (const auto& type : trigger::kCriterionTypes) {
        auto item = e.triggerConfigMenu->addItemWithTitle(
            b.text(kCriterionNames[static_cast<size_t>(type.id - 1)].displayKey));
        item->setTag(type.editorTag);
    }

    e.trigger_AllowDispZzz = put(content, ui::Button::checkbox(b.text("trigger_allow_display_sleep")));
    // The closed-display sleep box belongs to the pane and joins the sheet only if it exists.
    if (pane.trigger_AllowClosedDisplaySleep) put(content, pane.trigger_AllowClosedDisplaySleep);
    e.trigger_AllowSS = put(content, ui::Button::checkbox(b.text("trigger_allow_screen_saver")));
    e.triggerSSSlider = put(content, std::make_shared<ui::Slider>(0, 22, 5));
    // Twenty-three tick marks over 0 to 22 put one mark on each whole number. Tick-only values
    // keep the delay a whole step, which saveNewTrigger stores as an integer.
    e.triggerSSSlider->setNumberOfTickMarks(23);
    e.triggerSSSlider->setAllowsTickMarkValuesOnly(true);
    nameAfter(*e.triggerSSSlider, b.text("trig_config_lbl_ss_delay"));
    // Starts empty; updateTriggerScreenSaverSliderLabel fills it when the slider moves.
    e.triggerSSSliderLabel = caption(content, "");
    e.triggerSSExceptions = put(content, ui::Button::push(b.text("trigger_ss_exceptions")));

    e.triggerConfigCancel = put(content, ui::Button::push(b.text("gen_use_cancel")));
    // Escape presses Cancel.
    e.triggerConfigCancel->setKeyEquivalent("\x1b");
    e.triggerConfigSave = put(content, ui::Button::push(b.text("gen_use_save")));
}

// The picker of the current addresses, a sheet on the configuration sheet.
void buildIpPicker(InterfaceBuilder& b, TriggerEditorControls& e, const platform::Platform& platform) {
    e.ipAddressPickerWindow = std::make_shared<ui::Window>(*platform.application, platform::graphics::Rect{},
                                                           ui::WindowStyle::Titled);
    e.ipAddressPickerWindow->setTitle(b.text("trig_crit_ip_picker_title"));
    const Ref<ui::View>& content = e.ipAddressPickerWindow->contentView();
    e.ipAddress_ArrayController = std::make_shared<ui::ArrayController<platform::Value>>();
    e.ipAddressTable = put(content, std::make_shared<ui::TableView>());
    e.ipAddressTable->bind(e.ipAddress_ArrayController.get());
    // The table is named after the picker's title.
    nameAfter(*e.ipAddressTable, b.text("trig_crit_ip_picker_title"));
    e.ipAddressTable->addColumnsWithIdentifiers({"Interface", "Address"});
    e.ipAddressPickerCancel = put(content, ui::Button::push(b.text("gen_use_cancel")));
    // As in the configuration sheet, Escape cancels.
    e.ipAddressPickerCancel->setKeyEquivalent("\x1b");
    e.ipAddressPickerChoose = put(content, ui::Button::push(b.text("gen_use_choose")));
}

void wireTriggerEditor(InterfaceBuilder& builder, TriggersPane& pane, TriggersPaneHost& host,
                       ScreenSaverExceptionLists& lists) {
    auto& e = pane.triggerEditor;
    // Both list controls go through one action each, which branches on the clicked segment.
    wire(pane, pane.triggerAddRemove, &TriggersPane::triggerTableAddRemoveAction, "triggerTableAddRemoveAction:");
    wire(pane, e.triggerReorder, &TriggersPane::triggerTableReorderAction, "triggerTableReorderAction:");
    if (pane.triggerNamesTable) {
        // A double click on a row opens that trigger in the configuration sheet.
        pane.triggerNamesTable->setDoubleAction(
            ui::Action([&pane](platform::Object* sender) { pane.editTrigger(sender); }, "editTrigger:"));
        // The Enabled checkbox column acts on its own click, apart from the table's double action.
        pane.triggerNamesTable->tableColumns()[1]->setAction(
            ui::Action([&pane](platform::Object* sender) { pane.enableDisableTrigger(sender); }, "enableDisableTrigger:"));
    }

    wire(pane, e.triggerConfigSave, &TriggersPane::errorCheckTriggerConfig, "errorCheckTriggerConfig:");
    // Cancel is handled by the host, not the pane, under the name "endAnySheet:".
    wire(host, e.triggerConfigCancel, &TriggersPaneHost::cancelSheet, "endAnySheet:");
    wire(pane, e.triggerConfigAddRemove, &TriggersPane::triggerCriteriaAddRemoveAction, "triggerCriteriaAddRemoveAction:");
    // buildSheet always creates this table, so it is used here without a null check.
    e.triggerConfigTable->setDoubleAction(ui::Action(
        [&pane](platform::Object* sender) { pane.triggerConfigTableSelectionButton(sender); }, "triggerConfigTableSelectionButton:"));
    // All criterion menu items share one action.
    for (const auto& item : e.triggerConfigMenu->items()) {
        wire(pane, item, &TriggersPane::loadTriggerTypeView, "loadTriggerTypeView:");
    }
    wire(lists, e.triggerSSExceptions, &ScreenSaverExceptionLists::showScreenSaverExceptionsPopover, "showScreenSaverExceptionsPopover:");
    // The controls whose change can alter what else the sheet shows all go to
    // reactiveTriggerConfig. Any of them not built is null and is skipped by wire.
    for (const auto& control : std::initializer_list<Ref<ui::Control>>{
             e.triggerIP_EnableRange, e.triggerPower_acConnected, e.triggerPower_acDisconnected,
             e.triggerPower_acConnectRequired, e.triggerPower_acDisconnectRequired, e.trigger_AllowSS,
             e.triggerDisplays_Operator, e.triggerPower_Slider}) {
        wire(pane, control, &TriggersPane::reactiveTriggerConfig, "reactiveTriggerConfig:");
    }
    // Keeps the delay caption in step with the slider.
    wire(pane, e.triggerSSSlider, &TriggersPane::updateTriggerScreenSaverSliderLabel, "updateTriggerScreenSaverSliderLabel:");

    wire(pane, e.triggerGetWLAN, &TriggersPane::getCurrentSSIDForNewTrigger, "getCurrentSSIDForNewTrigger:");
    wire(pane, e.triggerGetIP, &TriggersPane::getCurrentIPForNewTrigger, "getCurrentIPForNewTrigger:");
    wire(pane, e.ipAddressPickerChoose, &TriggersPane::selectIPAddressFromPicker, "selectIPAddressFromPicker:");
    // The method name is used as it stands, in both the pointer and the action name.
    wire(pane, e.ipAddressPickerCancel, &TriggersPane::cancelIPSelectinFromPicker, "cancelIPSelectinFromPicker:");
    wire(pane, e.dnsAddRemove, &TriggersPane::dnsTableAddRemove, "dnsTableAddRemove:");
    wire(pane, e.triggerAppTable, &TriggersPane::triggerAppCriterionSelectionChanged, "triggerAppCriterionSelectionChanged:");

    // Every editor's add button carries its criterion's type number.
    const std::pair<Ref<ui::View>, int64_t> editors[] = {
        {pane.triggerType_App, trigger::TriggerTypeApp},         {e.triggerType_WLAN, trigger::TriggerTypeWiFi},
        {e.triggerType_IP, trigger::TriggerTypeIPAddress},      {e.triggerType_VPN, trigger::TriggerTypeVPN},
        {e.triggerType_DNS, trigger::TriggerTypeDNS},           {e.triggerType_Display, trigger::TriggerTypeDisplays},
        {e.triggerType_Schedule, trigger::TriggerTypeSchedule}, {e.triggerType_Power, trigger::TriggerTypePower},
        {e.triggerType_Volume, trigger::TriggerTypeVolume},     {pane.triggerType_usbDevice, trigger::TriggerTypeUSBDevice},
        {e.triggerType_Bluetooth, trigger::TriggerTypeBluetoothDevice},
        {e.triggerType_Audio, trigger::TriggerTypeAudioOutput}, {e.triggerType_CPU, trigger::TriggerTypeCPU},
        {e.triggerType_IdleTime, trigger::TriggerTypeIdleTime}};
    // Each built criterion editor gets one add button, whose tag is the criterion's type number.
    // Editors that were not built get no button.
    for (const auto& [view, typeID] : editors) {
        if (!view) continue;
        auto add = addCriterionAddButton(builder, view);
        add->setTag(typeID);
        wire(pane, add, &TriggersPane::addTriggerCriterion, "addTriggerCriterion:");
        // The IP editor's add button is also kept in the editor controls.
        if (typeID == trigger::TriggerTypeIPAddress) e.trigger_IpAddressAddCrit = add;
    }
}

}  // namespace

// The order is required: the list, the sheet, the criterion views and the picker must all exist
// before wireTriggerEditor attaches actions to their controls.
void TriggersPane::buildEditor(InterfaceBuilder& builder) {
    buildTriggerList(builder, *this, platform_);
    buildSheet(builder, *this, platform_);
    buildCriterionEditorViews(builder, *this, runningApps_);
    buildIpPicker(builder, triggerEditor, platform_);
    wireTriggerEditor(builder, *this, host_, exceptionLists_);
}
