/*
 * Creates the trigger editor's controls: the configuration sheet with its criterion table and
 * menu, one view per criterion type, and the IP address picker window. The controls are stored in
 * the app's trigger-editor state or on the app itself, then wired to the app's operations.
 * buildTriggerEditor adds controls to their views without setting any frames, then calls
 * wireTriggerEditor, which dereferences many of the fields just filled. It must therefore run only
 * after they exist. Each criterion's add button carries its type number in its tag, and each
 * criterion menu item carries its editor tag. Both are delivered with the control as sender, so
 * the receiving operation can read them.
 */
#include "triggers/editor/TriggerEditorInterface.h"

#include <memory>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/AppDelegate.h"
#include "interface/InterfaceBuilder.h"
#include "platform/ui/Window.h"
#include "triggers/editor/CriterionNames.h"
#include "triggers/record/TriggerRecord.h"

namespace ui = platform::ui;
using platform::graphics::Rect;

namespace {

// These views are 360 wide; the laid-out editors elsewhere use 380.
platform::Ref<ui::View> editorView(double height) { return std::make_shared<ui::View>(Rect{0, 0, 360, height}); }

// Unlike put(), this only adds the control to the view and leaves its frame unset.
template <class T>
platform::Ref<T> in(const platform::Ref<ui::View>& view, platform::Ref<T> control) {
    view->addSubview(control);
    return control;
}

// Tags equal positions, and an empty key adds a separator that still takes a tag. That keeps the
// displays choices at 0, 1, 2 and 4.
platform::Ref<ui::PopUpButton> operatorPopUp(InterfaceBuilder& b, std::initializer_list<const char*> keys) {
    auto popUp = std::make_shared<ui::PopUpButton>();
    int64_t tag = 0;
    for (const char* key : keys) {
        if (*key == '\0') {
            InterfaceBuilder::addSeparator(*popUp, tag++);
        } else {
            InterfaceBuilder::addItem(*popUp, b.text(key), tag++);
        }
    }
    popUp->selectItemAtIndex(0);
    return popUp;
}

// The control sends the controller's operation with itself as sender.
template <class Control>
void wire(AppDelegate& app, const platform::Ref<Control>& control, void (AppDelegate::*operation)(platform::Object*),
          std::string name) {
    // The action captures app by reference, so the app must outlive the control. The name string
    // is passed along with the action.
    control->setAction([&app, operation](platform::Object* sender) { (app.*operation)(sender); }, std::move(name));
}

// Every editor's add button carries its criterion's type number.
void addButton(InterfaceBuilder& builder, const platform::Ref<ui::View>& view, int64_t typeID) {
    // The tag holds the criterion type, and the button is the sender, which is how
    // addTriggerCriterion can tell which criterion to add.
    auto button = builder.pushButton("gen_use_add");
    button->setTag(typeID);
    wire(builder.app(), button, &AppDelegate::addTriggerCriterion, "addTriggerCriterion:");
    view->addSubview(button);
}

}  // namespace

// Declared here because buildTriggerEditor calls it before its definition below.
void wireTriggerEditor(InterfaceBuilder& builder);

void buildTriggerEditor(InterfaceBuilder& builder) {
    AppDelegate& app = builder.app();
    auto& e = app.triggerEditor;

    // The device editors: each view holds its pop-up.
    app.triggerType_usbDevice = editorView(90);
    // The USB, Bluetooth and audio pop-ups are new here. The volume editor takes the volume pop-up
    // already held by the app.
    app.triggerUSBDevice_Selector = in(app.triggerType_usbDevice, std::make_shared<ui::PopUpButton>());
    e.triggerType_Bluetooth = editorView(90);
    app.triggerBluetooth_Selector = in(e.triggerType_Bluetooth, std::make_shared<ui::PopUpButton>());
    e.triggerType_Audio = editorView(90);
    app.triggerAudio_Selector = in(e.triggerType_Audio, std::make_shared<ui::PopUpButton>());
    e.triggerType_Volume = editorView(90);
    e.triggerType_Volume->addSubview(app.triggerVol_VolSelector);

    // The sheet.
    e.triggerConfigWindow = std::make_shared<ui::Window>(*app.platform().application, Rect{0, 0, 520, 440});
    const auto content = e.triggerConfigWindow->contentView();
    e.triggerNameField = in(content, builder.field());
    // The sheet's criterion table is bound to its own controller and shows two columns.
    e.triggersConfig_ArrayController = std::make_shared<ui::ArrayController<platform::Value>>();
    e.triggerConfigTable = in(content, std::make_shared<ui::TableView>());
    e.triggerConfigTable->bind(e.triggersConfig_ArrayController.get());
    e.triggerConfigTable->addColumnsWithIdentifiers({"criterion", "values"});
    e.triggerConfigAddRemove = in(content, std::make_shared<ui::SegmentedControl>(2));
    e.triggerConfigMenu = std::make_shared<ui::Menu>();
    // The menu gets one item per criterion type. Its title comes from kCriterionNames at id - 1,
    // so ids count from 1 and the names are in id order; type 1 reads entry 0. The item's tag is
    // the type's editor tag, which loadTriggerTypeView receives through the sender.
    for (const auto& type : trigger::kCriterionTypes) {
        auto item = e.triggerConfigMenu->addItemWithTitle(
            builder.text(kCriterionNames[static_cast<size_t>(type.id - 1)].displayKey));
        item->setTag(type.editorTag);
    }
    e.trigger_AllowDispZzz = in(content, builder.checkbox("trigger_allow_display_sleep"));
    // The closed-display sleep checkbox is made elsewhere and only placed here.
    content->addSubview(app.trigger_AllowClosedDisplaySleep);
    e.trigger_AllowSS = in(content, builder.checkbox("trigger_allow_screen_saver"));
    e.triggerSSSlider = in(content, builder.slider(0, 22, 23));
    e.triggerSSSliderLabel = in(content, builder.label());
    e.triggerSSExceptions = in(content, builder.pushButton("trigger_ss_exceptions"));
    e.triggerConfigSave = in(content, builder.pushButton("gen_use_save"));
    e.triggerConfigCancel = in(content, builder.pushButton("gen_use_cancel"));
    // The reorder control is created and wired below, but it is not added to any view here.
    e.triggerReorder = std::make_shared<ui::SegmentedControl>(2);
    e.triggerTypeNoBatt = editorView(90);

    // Wi-Fi, IP address, VPN.
    e.triggerType_WLAN = editorView(90);
    e.triggerWiFi_ssid = in(e.triggerType_WLAN, builder.field());
    e.triggerGetWLAN = in(e.triggerType_WLAN, builder.pushButton("trig_crit_bttn_current"));
    e.triggerType_IP = editorView(140);
    e.triggerIP_Address = in(e.triggerType_IP, builder.field());
    e.triggerIP_EnableRange = in(e.triggerType_IP, builder.checkbox("trig_crit_lbl_ip_range"));
    e.triggerIP_AddressEndRange = in(e.triggerType_IP, builder.field());
    e.triggerTypeIP_StartRange = in(e.triggerType_IP, builder.label());
    // Only the end label gets text here; the start label is left empty.
    e.triggerTypeIP_EndRange = in(e.triggerType_IP, builder.label(builder.text("trig_crit_lbl_ip_end")));
    e.triggerGetIP = in(e.triggerType_IP, builder.pushButton("trig_crit_bttn_current"));
    // The IP editor gets its own add button here. Its type is set in wireTriggerEditor, and it is
    // left out of the editors list there, so it gets no second button.
    e.trigger_IpAddressAddCrit = in(e.triggerType_IP, builder.pushButton("gen_use_add"));
    e.triggerType_VPN = editorView(90);
    e.triggerTypeVPN_ServiceName = in(e.triggerType_VPN, builder.field());

    // App: its view and table come with the running-application pickers.
    e.triggerApp_Frontmost = builder.checkbox("trig_crit_lbl_when_frontmost");
    if (app.triggerType_App) app.triggerType_App->addSubview(e.triggerApp_Frontmost);
    e.triggerAppTable = std::make_shared<ui::TableView>();

    // Schedule.
    e.triggerType_Schedule = editorView(140);
    e.triggerSched_DayPick1 = in(e.triggerType_Schedule, std::make_shared<ui::SegmentedControl>(7));
    e.triggerSched_DayPick1->setTrackingMode(ui::SegmentSwitchTracking::SelectAny);
    e.triggerSched_TimeFrom1 = in(e.triggerType_Schedule, std::make_shared<ui::DatePicker>());
    e.triggerSched_TimeUntil1 = in(e.triggerType_Schedule, std::make_shared<ui::DatePicker>());

    // Power.
    e.triggerType_Power = editorView(180);
    // This power slider starts at 0, where the laid-out editor elsewhere starts at 50.
    e.triggerPower_Slider = in(e.triggerType_Power, builder.slider(0, 100, 0));
    e.triggerPower_SliderLabel = in(e.triggerType_Power, builder.label());
    e.triggerPower_acConnected = in(e.triggerType_Power, builder.checkbox("trig_crit_bttn_ac_connected"));
    e.triggerPower_acDisconnected = in(e.triggerType_Power, builder.checkbox("trig_crit_bttn_ac_not_connected"));
    e.triggerPower_acConnectRequired = in(e.triggerType_Power, builder.checkbox("trig_crit_bttn_ac_connected_only"));
    e.triggerPower_acDisconnectRequired =
        in(e.triggerType_Power, builder.checkbox("trig_crit_bttn_ac_not_connected_only"));
    e.triggerPower_andOrSelector = in(e.triggerType_Power, operatorPopUp(builder, {"trig_crit_mi_or", "trig_crit_mi_and"}));

    // Displays: index 3 is a separator, so no choice there can match.
    e.triggerType_Display = editorView(120);
    e.triggerDisplays_Operator = in(e.triggerType_Display, operatorPopUp(builder, {"trig_crit_mi_exactly", "trig_crit_mi_more_than",
                                                                             "trig_crit_mi_fewer_than", "",
                                                                             "trig_crit_mi_mirrored"}));
    e.triggerDisplays_Count = in(e.triggerType_Display, builder.field());
    e.triggerDisplays_IgnoreBuiltIn = in(e.triggerType_Display, builder.checkbox("trig_crit_lbl_external"));

    // CPU and idle time.
    e.triggerType_CPU = editorView(90);
    e.triggerTypeCPU_Operator =
        in(e.triggerType_CPU, operatorPopUp(builder, {"trig_crit_mi_more_than", "trig_crit_mi_less_than"}));
    e.triggerTypeCPU_PercentInput = in(e.triggerType_CPU, builder.field());
    e.triggerType_IdleTime = editorView(90);
    e.triggerIdleTime_Operator =
        in(e.triggerType_IdleTime, operatorPopUp(builder, {"trig_crit_mi_more_than", "trig_crit_mi_less_than"}));
    e.triggerIdleTime_Minutes = in(e.triggerType_IdleTime, builder.field());

    // DNS.
    e.triggerType_DNS = editorView(160);
    e.dnsAddress_ArrayController = std::make_shared<ui::ArrayController<platform::Value>>();
    e.dnsAddressTable = in(e.triggerType_DNS, std::make_shared<ui::TableView>());
    e.dnsAddressTable->bind(e.dnsAddress_ArrayController.get());
    e.dnsAddressTable->addColumnsWithIdentifiers({"address"});

    // The IP address picker.
    e.ipAddressPickerWindow = std::make_shared<ui::Window>(*app.platform().application, Rect{0, 0, 360, 240});
    e.ipAddress_ArrayController = std::make_shared<ui::ArrayController<platform::Value>>();
    e.ipAddressTable = in(e.ipAddressPickerWindow->contentView(), std::make_shared<ui::TableView>());
    e.ipAddressTable->bind(e.ipAddress_ArrayController.get());
    e.ipAddressTable->addColumnsWithIdentifiers({"type", "address"});
    // Wiring runs last because it reads the fields filled above.
    wireTriggerEditor(builder);
}

void wireTriggerEditor(InterfaceBuilder& builder) {
    AppDelegate& app = builder.app();
    auto& e = app.triggerEditor;
    wire(app, e.triggerConfigSave, &AppDelegate::errorCheckTriggerConfig, "errorCheckTriggerConfig:");
    wire(app, e.triggerConfigAddRemove, &AppDelegate::triggerCriteriaAddRemoveAction, "triggerCriteriaAddRemoveAction:");
    wire(app, e.triggerReorder, &AppDelegate::triggerTableReorderAction, "triggerTableReorderAction:");
    // Double-clicking the trigger names table opens the trigger for editing, but only when that
    // table exists.
    if (app.triggerNamesTable) {
        app.triggerNamesTable->setDoubleAction(
            ui::Action([&app](platform::Object* sender) { app.editTrigger(sender); }, "editTrigger:"));
    }
    // Each criterion menu item sends loadTriggerTypeView with itself as sender, so its editor tag
    // goes along.
    for (const auto& item : e.triggerConfigMenu->items()) {
        wire(app, item, &AppDelegate::loadTriggerTypeView, "loadTriggerTypeView:");
    }
    // Each of these controls, whatever its kind, sends reactiveTriggerConfig when changed.
    for (const auto& control : std::initializer_list<platform::Ref<ui::Control>>{
             e.triggerIP_EnableRange, e.triggerPower_acConnected, e.triggerPower_acDisconnected,
             e.triggerPower_acConnectRequired, e.triggerPower_acDisconnectRequired, e.trigger_AllowSS,
             e.triggerDisplays_Operator, e.triggerPower_Slider}) {
        wire(app, control, &AppDelegate::reactiveTriggerConfig, "reactiveTriggerConfig:");
    }
    wire(app, e.triggerSSSlider, &AppDelegate::updateTriggerScreenSaverSliderLabel, "updateTriggerScreenSaverSliderLabel:");
    wire(app, e.triggerGetWLAN, &AppDelegate::getCurrentSSIDForNewTrigger, "getCurrentSSIDForNewTrigger:");
    wire(app, e.triggerGetIP, &AppDelegate::getCurrentIPForNewTrigger, "getCurrentIPForNewTrigger:");
    wire(app, e.triggerAppTable, &AppDelegate::triggerAppCriterionSelectionChanged, "triggerAppCriterionSelectionChanged:");
    // The IP add button gets its type here, since it sits outside the editors list below.
    e.trigger_IpAddressAddCrit->setTag(trigger::TriggerTypeIPAddress);
    wire(app, e.trigger_IpAddressAddCrit, &AppDelegate::addTriggerCriterion, "addTriggerCriterion:");
    // Thirteen views, each paired with the type its add button will carry. The IP view has its own
    // button, and the no-battery view gets none.
    const std::pair<platform::Ref<ui::View>, int64_t> editors[] = {
        {app.triggerType_App, trigger::TriggerTypeApp},         {e.triggerType_WLAN, trigger::TriggerTypeWiFi},
        {e.triggerType_VPN, trigger::TriggerTypeVPN},           {e.triggerType_DNS, trigger::TriggerTypeDNS},
        {e.triggerType_Display, trigger::TriggerTypeDisplays},  {e.triggerType_Schedule, trigger::TriggerTypeSchedule},
        {e.triggerType_Power, trigger::TriggerTypePower},       {e.triggerType_Volume, trigger::TriggerTypeVolume},
        {app.triggerType_usbDevice, trigger::TriggerTypeUSBDevice},
        {e.triggerType_Bluetooth, trigger::TriggerTypeBluetoothDevice},
        {e.triggerType_Audio, trigger::TriggerTypeAudioOutput}, {e.triggerType_CPU, trigger::TriggerTypeCPU},
        {e.triggerType_IdleTime, trigger::TriggerTypeIdleTime}};
    // Views that were never built, such as a missing App view, get no button.
    for (const auto& [view, typeID] : editors) {
        if (view) addButton(builder, view, typeID);
    }
}
