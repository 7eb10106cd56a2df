// The fourteen criterion editors as a person sees them in the criterion
// popover: each control with its caption, the editor's own helpers (use the
// current value, the DNS list's +/-) and its add button at the bottom right.

#include "triggers/editor/CriterionEditorViews.h"

#include <initializer_list>
#include <memory>

#include "app/AppDelegate.h"
#include "interface/InterfaceBuilder.h"
#include "triggers/editor/EditorLayout.h"

namespace ui = platform::ui;
using editor_layout::caption;
using editor_layout::nameAfter;
using editor_layout::put;
using platform::Ref;
using platform::graphics::Rect;

namespace {

// Shared grid for every editor except the schedule: captions sit in a 130-wide column at x 16 and
// controls start at x 150, so a control row is 380 - 150 - 16 = 214 wide and ends 16 short of the
// right edge.
constexpr double kWidth = 380;
constexpr double kCaptionX = 16, kCaptionWidth = 130;
constexpr double kControlX = 150, kControlWidth = kWidth - kControlX - 16;
constexpr double kRow = 24;

// Each editor view starts at the origin with the common width and its own height.
// leaveRoomForCloseButton later adds 20 to that height, so the heights given here are before the
// close button's room.
Ref<ui::View> editorView(double height) { return std::make_shared<ui::View>(Rect{0, 0, kWidth, height}); }

// Caption and control on one line.
template <class T>
Ref<T> line(const Ref<ui::View>& view, const std::string& label, Ref<T> control, double y) {
    // The caption is 20 high against a 24-high control row, so it is dropped 3 points to sit level
    // with the control.
    caption(view, label, {kCaptionX, y + 3, kCaptionWidth, 20});
    // The control's accessibility name is the caption's text, with a closing colon removed.
    nameAfter(*control, label);
    return put(view, std::move(control), {kControlX, y, kControlWidth, kRow});
}

// Each key becomes one item whose tag is its position in the list. An empty key adds a separator
// that still uses up a tag, so tags always equal indexes. For the displays list, the tags are
// exactly 0, more than 1, fewer than 2, separator 3 and mirrored 4, which are the codes
// displaysHold reads.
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
    // The pop-up opens on its first choice, tag 0.
    popUp->selectItemAtIndex(0);
    return popUp;
}

// CPU and idle time: an operator, a number and its unit.
void thresholdEditor(InterfaceBuilder& b, Ref<ui::View>& view, const char* captionKey, Ref<ui::PopUpButton>& op,
                     Ref<ui::TextField>& number, std::string unit) {
    // Fills the three out-parameters. The pop-up sits at y 16, its caption 3 lower at 19, and the
    // number field is below at 48. The unit caption goes right of the 170-wide field, at x 150 +
    // 176 = 326; being 38 wide, it ends at 364, the same right margin as the other rows.
    view = editorView(128);
    caption(view, b.text(captionKey), {kCaptionX, 19, kCaptionWidth, 20});
    op = put(view, operatorPopUp(b, {"trig_crit_mi_more_than", "trig_crit_mi_less_than"}), {kControlX, 16, 130, kRow});
    number = put(view, std::make_shared<ui::TextField>(), {kControlX, 48, 170, kRow});
    nameAfter(*op, b.text(captionKey));
    // The number field's name carries the unit in parentheses, so it is told apart from the
    // operator pop-up, which shares the caption.
    nameAfter(*number, b.text(captionKey) + " (" + unit + ")");
    caption(view, std::move(unit), {kControlX + 176, 51, 38, 20});
}

// Builds the Wi-Fi, IP address, VPN and DNS editors into the editor state; every frame counts from
// the view's top left.
void networkEditors(InterfaceBuilder& b, AppDelegate& app) {
    auto& e = app.triggerEditor;
    // The "use current" button sits under the SSID field, in the control column.
    e.triggerType_WLAN = editorView(118);
    e.triggerWiFi_ssid = line(e.triggerType_WLAN, b.text("trig_crit_lbl_wifi"), std::make_shared<ui::TextField>(), 16);
    e.triggerGetWLAN = put(e.triggerType_WLAN, ui::Button::push(b.text("trig_crit_bttn_current")),
                           {kControlX, 48, 130, kRow});

    e.triggerType_IP = editorView(182);
    e.triggerTypeIP_StartRange = caption(e.triggerType_IP, b.text("trig_crit_lbl_ip_addr"), {kCaptionX, 19, kCaptionWidth, 20});
    e.triggerIP_Address = put(e.triggerType_IP, std::make_shared<ui::TextField>(), {kControlX, 16, kControlWidth, kRow});
    // The range checkbox spans both columns: 380 - 32 = 348 wide from x 16.
    e.triggerIP_EnableRange = put(e.triggerType_IP, ui::Button::checkbox(b.text("trig_crit_lbl_ip_range")),
                                  {kCaptionX, 48, kWidth - 32, 22});
    e.triggerTypeIP_EndRange = caption(e.triggerType_IP, b.text("trig_crit_lbl_ip_end"), {kCaptionX, 79, kCaptionWidth, 20});
    e.triggerIP_AddressEndRange =
        put(e.triggerType_IP, std::make_shared<ui::TextField>(), {kControlX, 76, kControlWidth, kRow});
    nameAfter(*e.triggerIP_Address, b.text("trig_crit_lbl_ip_addr"));
    nameAfter(*e.triggerIP_AddressEndRange, b.text("trig_crit_lbl_ip_end"));
    e.triggerGetIP = put(e.triggerType_IP, ui::Button::push(b.text("trig_crit_bttn_current")), {kControlX, 108, 130, kRow});

    e.triggerType_VPN = editorView(96);
    e.triggerTypeVPN_CurrentLabel = caption(e.triggerType_VPN, b.text("trig_crit_lbl_vpn"), {kCaptionX, 19, kCaptionWidth, 20});
    e.triggerTypeVPN_ServiceName =
        put(e.triggerType_VPN, std::make_shared<ui::TextField>(), {kControlX, 16, kControlWidth, kRow});
    nameAfter(*e.triggerTypeVPN_ServiceName, b.text("trig_crit_lbl_vpn"));

    // A 140-high address list runs from y 16 to 156, with the +/- control below it at 162.
    e.triggerType_DNS = editorView(230);
    // The DNS list gets a fresh array controller, which the table then shows through bind().
    e.dnsAddress_ArrayController = std::make_shared<ui::ArrayController<platform::Value>>();
    e.dnsAddressTable = put(e.triggerType_DNS, std::make_shared<ui::TableView>(), {16, 16, kWidth - 32, 140});
    e.dnsAddressTable->bind(e.dnsAddress_ArrayController.get());
    e.dnsAddressTable->addColumnsWithIdentifiers({"Address"});
    // The single column is 340 wide, 8 less than the 348-wide table.
    e.dnsAddressTable->tableColumns().front()->setWidth(kWidth - 40);
    // Momentary tracking makes the two segments act as buttons. Segment 0 is "+" and segment 1 is
    // "-".
    e.dnsAddRemove = put(e.triggerType_DNS, std::make_shared<ui::SegmentedControl>(2, ui::SegmentSwitchTracking::Momentary),
                         {16, 162, 64, kRow});
    e.dnsAddRemove->setLabel("+", 0);
    e.dnsAddRemove->setLabel("-", 1);
    nameAfter(*e.dnsAddressTable, b.text("trig_crit_lbl_dns_list"));
    nameAfter(*e.dnsAddRemove, b.text("trig_crit_lbl_dns_list"));
}

void appEditor(InterfaceBuilder& b, AppDelegate& app) {
    auto& e = app.triggerEditor;
    // The view, its search field and helper box come with the running-application lists.
    if (!app.triggerType_App) app.triggerType_App = std::make_shared<ui::View>();
    const Ref<ui::View>& view = app.triggerType_App;
    view->setFrameSize({kWidth, 330});
    // The search caption is 70 wide at x 16. The field follows at x 86 and is 380 - 32 - 70 = 278
    // wide, ending at 364.
    if (app.triggerAppPickSearch) {
        constexpr double kSearchCaptionWidth = 70;
        caption(view, b.text("apps_search_caption"), {16, 19, kSearchCaptionWidth, 20});
        put(view, app.triggerAppPickSearch, {16 + kSearchCaptionWidth, 16, kWidth - 32 - kSearchCaptionWidth, kRow});
    }
    e.triggerAppTable = put(view, std::make_shared<ui::TableView>(), {16, 48, kWidth - 32, 180});
    e.triggerAppTable->addColumnsWithIdentifiers({"name"});
    nameAfter(*e.triggerAppTable, b.text("trig_crit_lbl_app_list"));
    // An accessibility name already set on the search field is kept; only an empty one is filled
    // from the caption.
    if (app.triggerAppPickSearch && app.triggerAppPickSearch->accessibilityLabel.empty()) {
        nameAfter(*app.triggerAppPickSearch, b.text("apps_search_caption"));
    }
    e.triggerAppTable->tableColumns().front()->setWidth(kWidth - 40);
    // Without the running-applications controller, the table is left unbound.
    if (app.runningAppsArrayController) e.triggerAppTable->bind(app.runningAppsArrayController.get());
    // The helper-process checkbox gets its title and place here, under the table, only when it
    // exists.
    if (app.triggerAppNoShowProc) {
        app.triggerAppNoShowProc->setTitle(b.text("trig_crit_lbl_app_hide_helpers"));
        put(view, app.triggerAppNoShowProc, {16, 236, kWidth - 32, 22});
    }
    e.triggerApp_Frontmost = put(view, ui::Button::checkbox(b.text("trig_crit_lbl_app_frontmost")), {16, 262, kWidth - 32, 22});
}

void timeAndPowerEditors(InterfaceBuilder& b, AppDelegate& app) {
    auto& e = app.triggerEditor;
    // The seven days need a row of their own, under their caption.
    constexpr double kDaysWidth = 440;
    // The seven day segments need 440 points, so this view is 440 + 2 × 16 = 472 wide instead of
    // the common 380.
    e.triggerType_Schedule = std::make_shared<ui::View>(Rect{0, 0, kDaysWidth + 2 * kCaptionX, 182});
    caption(e.triggerType_Schedule, b.text("trig_crit_lbl_days"), {kCaptionX, 16, kCaptionWidth, 20});
    e.triggerSched_DayPick1 =
        put(e.triggerType_Schedule, std::make_shared<ui::SegmentedControl>(7), {kCaptionX, 40, kDaysWidth, kRow});
    nameAfter(*e.triggerSched_DayPick1, b.text("trig_crit_lbl_days"));
    // SelectAny lets several days be on at once.
    e.triggerSched_DayPick1->setTrackingMode(ui::SegmentSwitchTracking::SelectAny);
    e.triggerSched_FromLabel1 = caption(e.triggerType_Schedule, b.text("trig_crit_lbl_sched_from"), {kCaptionX, 83, kCaptionWidth, 20});
    e.triggerSched_TimeFrom1 = put(e.triggerType_Schedule, std::make_shared<ui::DatePicker>(), {kControlX, 80, 110, kRow});
    e.triggerSched_UntilLabel1 = caption(e.triggerType_Schedule, b.text("trig_crit_lbl_sched_until"), {kCaptionX, 115, kCaptionWidth, 20});
    e.triggerSched_TimeUntil1 = put(e.triggerType_Schedule, std::make_shared<ui::DatePicker>(), {kControlX, 112, 110, kRow});
    nameAfter(*e.triggerSched_TimeFrom1, b.text("trig_crit_lbl_sched_from"));
    nameAfter(*e.triggerSched_TimeUntil1, b.text("trig_crit_lbl_sched_until"));

    e.triggerType_Power = editorView(220);
    caption(e.triggerType_Power, b.text("trig_crit_lbl_battery"), {kCaptionX, 19, kCaptionWidth, 20});
    // The battery slider runs from 0 to 100 and starts at 50. The empty caption beside it, at x
    // 276 and 88 wide, is kept in a field so other code can set its text.
    e.triggerPower_Slider = put(e.triggerType_Power, std::make_shared<ui::Slider>(0, 100, 50), {kControlX, 16, 120, kRow});
    nameAfter(*e.triggerPower_Slider, b.text("trig_crit_lbl_battery"));
    e.triggerPower_SliderLabel = caption(e.triggerType_Power, "", {kControlX + 126, 19, 88, 20});
    // The or/and pop-up takes the left 70 points. The two "activate on" checkboxes are indented to
    // x 92, just right of it.
    e.triggerPower_andOrSelector =
        put(e.triggerType_Power, operatorPopUp(b, {"trig_crit_mi_or", "trig_crit_mi_and"}), {kCaptionX, 54, 70, kRow});
    nameAfter(*e.triggerPower_andOrSelector, b.text("trig_crit_lbl_power_join"));
    e.triggerPower_acConnected =
        put(e.triggerType_Power, ui::Button::checkbox(b.text("trig_crit_bttn_ac_connected")), {92, 55, kWidth - 108, 22});
    e.triggerPower_acDisconnected =
        put(e.triggerType_Power, ui::Button::checkbox(b.text("trig_crit_bttn_ac_not_connected")), {92, 81, kWidth - 108, 22});
    // The "only" checkboxes take full rows below the or/and group.
    e.triggerPower_acConnectRequired = put(e.triggerType_Power, ui::Button::checkbox(b.text("trig_crit_bttn_ac_connected_only")),
                                           {kCaptionX, 118, kWidth - 32, 22});
    e.triggerPower_acDisconnectRequired = put(
        e.triggerType_Power, ui::Button::checkbox(b.text("trig_crit_bttn_ac_not_connected_only")), {kCaptionX, 144, kWidth - 32, 22});

    e.triggerTypeNoBatt = editorView(80);
    // This editor holds only a message caption, 44 high and full width, with no control.
    e.triggerPower_NoBattLabel = caption(e.triggerTypeNoBatt, b.text("trig_crit_lbl_no_battery"), {kCaptionX, 16, kWidth - 32, 44});

    e.triggerType_Display = editorView(150);
    // Operator tags follow operatorPopUp's positions: 0, 1 and 2, the separator at 3, and mirrored
    // at 4.
    e.triggerDisplays_Operator = line(e.triggerType_Display, b.text("trig_crit_lbl_displays"),
                                      operatorPopUp(b, {"trig_crit_mi_exactly", "trig_crit_mi_more_than",
                                                        "trig_crit_mi_fewer_than", "", "trig_crit_mi_mirrored"}),
                                      16);
    e.triggerDisplays_Count = put(e.triggerType_Display, std::make_shared<ui::TextField>(), {kControlX, 48, 60, kRow});
    nameAfter(*e.triggerDisplays_Count, b.text("trig_crit_lbl_displays"));
    e.triggerDisplays_IgnoreBuiltIn =
        put(e.triggerType_Display, ui::Button::checkbox(b.text("trig_crit_lbl_external")), {kControlX, 80, kControlWidth, 22});

    // The CPU unit is a literal percent sign; the idle-time unit is the localized minutes text.
    thresholdEditor(b, e.triggerType_CPU, "trig_crit_lbl_cpu", e.triggerTypeCPU_Operator, e.triggerTypeCPU_PercentInput, "%");
    thresholdEditor(b, e.triggerType_IdleTime, "trig_crit_lbl_idle", e.triggerIdleTime_Operator, e.triggerIdleTime_Minutes,
                    b.text("gen_use_minutes"));
}

// Each device editor: its pop-up with a caption.
void deviceEditors(InterfaceBuilder& b, AppDelegate& app) {
    auto& e = app.triggerEditor;
    // line() places and names the pop-up; its return value is dropped because the caller's
    // reference already holds the pop-up.
    const auto device = [&b](Ref<ui::View>& view, const char* captionKey, const Ref<ui::PopUpButton>& popUp) {
        view = editorView(96);
        line(view, b.text(captionKey), popUp, 16);
    };
    // Pop-ups are made only when missing, so ones that already exist are placed as they are, with
    // their items.
    if (!app.triggerUSBDevice_Selector) app.triggerUSBDevice_Selector = std::make_shared<ui::PopUpButton>();
    if (!app.triggerBluetooth_Selector) app.triggerBluetooth_Selector = std::make_shared<ui::PopUpButton>();
    if (!app.triggerAudio_Selector) app.triggerAudio_Selector = std::make_shared<ui::PopUpButton>();
    if (!app.triggerVol_VolSelector) app.triggerVol_VolSelector = std::make_shared<ui::PopUpButton>();
    // The USB view is stored on the app, and the other three device views on the editor state.
    device(app.triggerType_usbDevice, "trig_crit_lbl_usb", app.triggerUSBDevice_Selector);
    device(e.triggerType_Bluetooth, "trig_crit_lbl_bluetooth", app.triggerBluetooth_Selector);
    device(e.triggerType_Audio, "trig_crit_lbl_audio", app.triggerAudio_Selector);
    device(e.triggerType_Volume, "trig_crit_lbl_volume", app.triggerVol_VolSelector);
}

// The popover's close button sits in its top left corner: the controls start below it.
void leaveRoomForCloseButton(AppDelegate& app) {
    // Moves every subview of each built editor down 20 and grows the view by 20. For example, the
    // Wi-Fi view goes from 118 to 138 high and its SSID row from y 16 to 36. It acts on whatever
    // subviews exist at call time, so anything added later is not shifted, and a second call would
    // shift everything again. Views not yet built are skipped.
    constexpr double kCloseButtonRoom = 20;
    auto& e = app.triggerEditor;
    for (const Ref<ui::View>& view :
         {app.triggerType_App, e.triggerType_WLAN, e.triggerType_IP, e.triggerType_VPN, e.triggerType_DNS,
          e.triggerType_Display, e.triggerType_Schedule, e.triggerType_Power, e.triggerTypeNoBatt, e.triggerType_Volume,
          app.triggerType_usbDevice, e.triggerType_Bluetooth, e.triggerType_Audio, e.triggerType_CPU,
          e.triggerType_IdleTime}) {
        if (!view) continue;
        for (const auto& control : view->subviews()) {
            const Rect frame = control->frame();
            control->setFrame({frame.x, frame.y + kCloseButtonRoom, frame.width, frame.height});
        }
        view->setFrameSize({view->frame().width, view->frame().height + kCloseButtonRoom});
    }
}

}  // namespace

// leaveRoomForCloseButton must come last, after every editor has all its controls, or the controls
// added after it would stay under the close button.
void buildCriterionEditorViews(InterfaceBuilder& builder) {
    AppDelegate& app = builder.app();
    networkEditors(builder, app);
    appEditor(builder, app);
    timeAndPowerEditors(builder, app);
    deviceEditors(builder, app);
    leaveRoomForCloseButton(app);
}

// Placed from the editor's current frame, so it should be called after buildCriterionEditorViews.
// In a 380 × 138 view, the 90 × 26 button lands at x 274 and y 102, 16 from the right edge and 10
// from the bottom.
Ref<ui::Button> placeCriterionAddButton(InterfaceBuilder& builder, const Ref<ui::View>& editor) {
    const Rect frame = editor->frame();
    return put(editor, ui::Button::push(builder.text("gen_use_add")), {frame.width - 106, frame.height - 36, 90, 26});
}
