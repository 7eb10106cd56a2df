// The fourteen criterion editors shown in the criterion popover: their
// controls, the editor's own helpers (use the current value, the DNS list's
// +/-) and its add button; the interface's layout gives each control its
// caption and place (interface/layout/TriggerEditorLayout.cpp).

#include "interface/triggers/CriterionEditorViews.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "features/running_apps/RunningApps.h"
#include "interface/InterfaceBuilder.h"
#include "interface/triggers/EditorLayout.h"
#include "interface/triggers/TriggersPane.h"

namespace ui = platform::ui;
using editor_layout::caption;
using editor_layout::nameAfter;
using editor_layout::put;
using platform::Ref;

namespace {

// Each call makes a new empty view, so every editor has its own container.
Ref<ui::View> editorView() { return std::make_shared<ui::View>(); }

// Adds one item per key in order, with tags counting up from 0. An empty key adds a separator that
// still takes a tag: in the displays pop-up, exactly, more than and fewer than are 0–2 and
// mirrored is 4. The first item starts selected.
Ref<ui::PopUpButton> operatorPopUp(InterfaceBuilder& b, std::initializer_list<const char*> keys) {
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

// CPU and idle time: an operator, a number and its unit.
void thresholdEditor(InterfaceBuilder& b, Ref<ui::View>& view, const char* captionKey, Ref<ui::PopUpButton>& op,
                     Ref<ui::TextField>& number, const std::string& unit) {
    // The view and both control fields are overwritten with new objects through the references
    // passed in.
    view = editorView();
    // More than is tag 0, less than tag 1.
    op = put(view, operatorPopUp(b, {"trig_crit_mi_more_than", "trig_crit_mi_less_than"}));
    number = put(view, std::make_shared<ui::TextField>());
    nameAfter(*op, b.text(captionKey));
    // The number field's name is the caption followed by the unit in parentheses, e.g. "(%)" for
    // CPU.
    nameAfter(*number, b.text(captionKey) + " (" + unit + ")");
}

// Builds the Wi-Fi, IP, VPN and DNS editors, overwriting each of their fields in the editor
// controls with a newly made control.
void networkEditors(InterfaceBuilder& b, TriggerEditorControls& e) {
    e.triggerType_WLAN = editorView();
    e.triggerWiFi_ssid = put(e.triggerType_WLAN, std::make_shared<ui::TextField>());
    nameAfter(*e.triggerWiFi_ssid, b.text("trig_crit_lbl_wifi"));
    e.triggerGetWLAN = put(e.triggerType_WLAN, ui::Button::push(b.text("trig_crit_bttn_current")));

    e.triggerType_IP = editorView();
    e.triggerTypeIP_StartRange = caption(e.triggerType_IP, b.text("trig_crit_lbl_ip_addr"));
    e.triggerIP_Address = put(e.triggerType_IP, std::make_shared<ui::TextField>());
    e.triggerIP_EnableRange = put(e.triggerType_IP, ui::Button::checkbox(b.text("trig_crit_lbl_ip_range")));
    e.triggerTypeIP_EndRange = caption(e.triggerType_IP, b.text("trig_crit_lbl_ip_end"));
    e.triggerIP_AddressEndRange = put(e.triggerType_IP, std::make_shared<ui::TextField>());
    nameAfter(*e.triggerIP_Address, b.text("trig_crit_lbl_ip_addr"));
    nameAfter(*e.triggerIP_AddressEndRange, b.text("trig_crit_lbl_ip_end"));
    e.triggerGetIP = put(e.triggerType_IP, ui::Button::push(b.text("trig_crit_bttn_current")));

    e.triggerType_VPN = editorView();
    e.triggerTypeVPN_CurrentLabel = caption(e.triggerType_VPN, b.text("trig_crit_lbl_vpn"));
    e.triggerTypeVPN_ServiceName = put(e.triggerType_VPN, std::make_shared<ui::TextField>());
    nameAfter(*e.triggerTypeVPN_ServiceName, b.text("trig_crit_lbl_vpn"));

    e.triggerType_DNS = editorView();
    // The DNS table is bound to its own array controller, made here; its one Address column is the
    // key criterionValueText joins into the row summary.
    e.dnsAddress_ArrayController = std::make_shared<ui::ArrayController<platform::Value>>();
    e.dnsAddressTable = put(e.triggerType_DNS, std::make_shared<ui::TableView>());
    e.dnsAddressTable->bind(e.dnsAddress_ArrayController.get());
    e.dnsAddressTable->addColumnsWithIdentifiers({"Address"});
    // Two momentary segments labelled + and -, for the DNS list's add and remove.
    e.dnsAddRemove = put(e.triggerType_DNS, std::make_shared<ui::SegmentedControl>(2, ui::SegmentSwitchTracking::Momentary));
    e.dnsAddRemove->setLabel("+", 0);
    e.dnsAddRemove->setLabel("-", 1);
    nameAfter(*e.dnsAddressTable, b.text("trig_crit_lbl_dns_list"));
    nameAfter(*e.dnsAddRemove, b.text("trig_crit_lbl_dns_list"));
}

// Keeps the application view the pane may already hold and creates one only when missing. The
// search field and helper checkbox are placed only when they exist.
void appEditor(InterfaceBuilder& b, TriggersPane& pane, const RunningApps& runningApps) {
    auto& e = pane.triggerEditor;
    // The view, its search field and helper box come with the running-application lists.
    if (!pane.triggerType_App) pane.triggerType_App = std::make_shared<ui::View>();
    const Ref<ui::View>& view = pane.triggerType_App;
    if (pane.triggerAppPickSearch) put(view, pane.triggerAppPickSearch);
    e.triggerAppTable = put(view, std::make_shared<ui::TableView>());
    e.triggerAppTable->addColumnsWithIdentifiers({"name"});
    e.triggerAppTable->tableColumns().front()->setCellKind(ui::TableCellKind::ImageAndText);
    nameAfter(*e.triggerAppTable, b.text("trig_crit_lbl_app_list"));
    // The search field is named only when it has no accessibility label yet, so an earlier label
    // is kept.
    if (pane.triggerAppPickSearch && pane.triggerAppPickSearch->accessibilityLabel.empty()) {
        nameAfter(*pane.triggerAppPickSearch, b.text("apps_search_caption"));
    }
    // Without the running-applications controller, the table stays unbound.
    if (const auto& rows = runningApps.runningAppsArrayController) e.triggerAppTable->bind(rows.get());
    if (pane.triggerAppNoShowProc) {
        pane.triggerAppNoShowProc->setTitle(b.text("trig_crit_lbl_app_hide_helpers"));
        put(view, pane.triggerAppNoShowProc);
    }
    e.triggerApp_Frontmost = put(view, ui::Button::checkbox(b.text("trig_crit_lbl_app_frontmost")));
}

void timeAndPowerEditors(InterfaceBuilder& b, TriggerEditorControls& e) {
    e.triggerType_Schedule = editorView();
    // Seven segments with SelectAny tracking, so several days can be chosen at once; the schedule
    // summary reads these seven in order.
    e.triggerSched_DayPick1 = put(e.triggerType_Schedule, std::make_shared<ui::SegmentedControl>(7));
    nameAfter(*e.triggerSched_DayPick1, b.text("trig_crit_lbl_days"));
    e.triggerSched_DayPick1->setTrackingMode(ui::SegmentSwitchTracking::SelectAny);
    e.triggerSched_FromLabel1 = caption(e.triggerType_Schedule, b.text("trig_crit_lbl_sched_from"));
    e.triggerSched_TimeFrom1 = put(e.triggerType_Schedule, b.timeField());
    e.triggerSched_UntilLabel1 = caption(e.triggerType_Schedule, b.text("trig_crit_lbl_sched_until"));
    e.triggerSched_TimeUntil1 = put(e.triggerType_Schedule, b.timeField());
    nameAfter(*e.triggerSched_TimeFrom1, b.text("trig_crit_lbl_sched_from"));
    nameAfter(*e.triggerSched_TimeUntil1, b.text("trig_crit_lbl_sched_until"));

    e.triggerType_Power = editorView();
    e.triggerPower_Slider = put(e.triggerType_Power, std::make_shared<ui::Slider>(0, 100, 50));
    nameAfter(*e.triggerPower_Slider, b.text("trig_crit_lbl_battery"));
    e.triggerPower_SliderLabel = caption(e.triggerType_Power, "");
    // Or is tag 0 and And tag 1; the power summary shows "+" for any nonzero tag.
    e.triggerPower_andOrSelector = put(e.triggerType_Power, operatorPopUp(b, {"trig_crit_mi_or", "trig_crit_mi_and"}));
    nameAfter(*e.triggerPower_andOrSelector, b.text("trig_crit_lbl_power_join"));
    // Four AC checkboxes: in the summary the two "only" boxes override the battery level, and the
    // other two are joined to it.
    e.triggerPower_acConnected = put(e.triggerType_Power, ui::Button::checkbox(b.text("trig_crit_bttn_ac_connected")));
    e.triggerPower_acDisconnected =
        put(e.triggerType_Power, ui::Button::checkbox(b.text("trig_crit_bttn_ac_not_connected")));
    e.triggerPower_acConnectRequired =
        put(e.triggerType_Power, ui::Button::checkbox(b.text("trig_crit_bttn_ac_connected_only")));
    e.triggerPower_acDisconnectRequired =
        put(e.triggerType_Power, ui::Button::checkbox(b.text("trig_crit_bttn_ac_not_connected_only")));

    // The no-battery view holds only a caption; loadTriggerTypeView shows it instead of the power
    // editor when no battery is installed.
    e.triggerTypeNoBatt = editorView();
    e.triggerPower_NoBattLabel = caption(e.triggerTypeNoBatt, b.text("trig_crit_lbl_no_battery"));

    e.triggerType_Display = editorView();
    e.triggerDisplays_Operator = put(e.triggerType_Display,
                                     operatorPopUp(b, {"trig_crit_mi_exactly", "trig_crit_mi_more_than",
                                                       "trig_crit_mi_fewer_than", "", "trig_crit_mi_mirrored"}));
    nameAfter(*e.triggerDisplays_Operator, b.text("trig_crit_lbl_displays"));
    e.triggerDisplays_Count = put(e.triggerType_Display, std::make_shared<ui::TextField>());
    nameAfter(*e.triggerDisplays_Count, b.text("trig_crit_lbl_displays"));
    // Ticked, the displays summary gains the external text after operator and count.
    e.triggerDisplays_IgnoreBuiltIn = put(e.triggerType_Display, ui::Button::checkbox(b.text("trig_crit_lbl_external")));

    // CPU and idle time share one shape, an operator pop-up and a number field, differing only in
    // caption key and unit.
    thresholdEditor(b, e.triggerType_CPU, "trig_crit_lbl_cpu", e.triggerTypeCPU_Operator, e.triggerTypeCPU_PercentInput, "%");
    thresholdEditor(b, e.triggerType_IdleTime, "trig_crit_lbl_idle", e.triggerIdleTime_Operator, e.triggerIdleTime_Minutes,
                    b.text("gen_use_minutes"));
}

// Each device editor: its pop-up, named by its caption.
void deviceEditors(InterfaceBuilder& b, TriggersPane& pane) {
    auto& e = pane.triggerEditor;
    // Each device editor is a new view holding just its pop-up, named after its caption.
    const auto device = [&b](Ref<ui::View>& view, const char* captionKey, const Ref<ui::PopUpButton>& popUp) {
        view = editorView();
        put(view, popUp);
        nameAfter(*popUp, b.text(captionKey));
    };
    // The four selectors are created only when the pane has none, so existing pop-ups and their
    // items are kept and placed in the new views.
    if (!pane.triggerUSBDevice_Selector) pane.triggerUSBDevice_Selector = std::make_shared<ui::PopUpButton>();
    if (!pane.triggerBluetooth_Selector) pane.triggerBluetooth_Selector = std::make_shared<ui::PopUpButton>();
    if (!pane.triggerAudio_Selector) pane.triggerAudio_Selector = std::make_shared<ui::PopUpButton>();
    if (!pane.triggerVol_VolSelector) pane.triggerVol_VolSelector = std::make_shared<ui::PopUpButton>();
    device(pane.triggerType_usbDevice, "trig_crit_lbl_usb", pane.triggerUSBDevice_Selector);
    device(e.triggerType_Bluetooth, "trig_crit_lbl_bluetooth", pane.triggerBluetooth_Selector);
    device(e.triggerType_Audio, "trig_crit_lbl_audio", pane.triggerAudio_Selector);
    device(e.triggerType_Volume, "trig_crit_lbl_volume", pane.triggerVol_VolSelector);
}

}  // namespace

// Builds every criterion editor into the pane: network, application, the schedule-to-idle set,
// then the device pop-ups. Each helper overwrites the fields it builds, so a second run replaces
// those editors, while the application view and the pane's selectors are reused when present.
void buildCriterionEditorViews(InterfaceBuilder& builder, TriggersPane& pane, const RunningApps& runningApps) {
    networkEditors(builder, pane.triggerEditor);
    appEditor(builder, pane, runningApps);
    timeAndPowerEditors(builder, pane.triggerEditor);
    deviceEditors(builder, pane);
}

// Puts a push button with the localized add text into the given editor, gives it the identifier
// "add", and returns it so the caller can connect its action.
Ref<ui::Button> addCriterionAddButton(InterfaceBuilder& builder, const Ref<ui::View>& editor) {
    auto add = put(editor, ui::Button::push(builder.text("gen_use_add")));
    add->identifier = "add";
    return add;
}
