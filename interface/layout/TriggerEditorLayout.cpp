// The trigger editor in rows and columns: the configuration sheet (the
// session's options on the left, the criteria on the right, Cancel and Save
// below), each criterion editor (its captions in one column, its help button
// at the top right beside the popover's close button, its add button at the
// bottom right) and the IP address picker.

#include "interface/layout/TriggerEditorLayout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "interface/layout/InterfaceLayout.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Format.h"
#include "platform/ui/TableView.h"

namespace ui = platform::ui;
using layout::Box;
using layout::fitWindow;
using platform::Ref;

namespace {

// Padding of each editor's body on three of its sides; the fourth side gets 4, where the help
// button's row sits.
constexpr double kEditorEdge = 16.0;
// The width of an editor's field for an address or a name.
constexpr double kCriterionFieldWidth = 220.0;
// The width shared by the DNS and application lists, the IP picker's table and the no-battery
// note.
constexpr double kTriggerListWidth = 340.0;

// Searches only the view's direct subviews and returns the first one whose identifier matches, or
// nullptr when none does; nested views are not reached.
Ref<ui::View> subviewIdentified(const ui::View& view, std::string_view identifier) {
    const auto& subviews = view.subviews();
    const auto found = std::find_if(subviews.begin(), subviews.end(),
                                    [&](const Ref<ui::View>& subview) { return subview->identifier == identifier; });
    return found != subviews.end() ? *found : nullptr;
}

// The table's columns share its width in these parts.
void shareColumns(const Ref<ui::TableView>& table, double width, std::initializer_list<double> parts) {
    // A missing table is skipped, so callers may pass controls that were never loaded.
    if (!table) return;
    // Each part is a fraction of the width less 8. Parts beyond the table's column count are
    // ignored, and columns beyond the parts keep their width. For example, 340 with {0.35, 0.65}
    // gives floor(332*0.35)=116 and floor(332*0.65)=215.
    const auto& columns = table->tableColumns();
    size_t index = 0;
    for (const double part : parts) {
        if (index < columns.size()) columns[index++]->setWidth(std::floor((width - 8) * part));
    }
}

// Rows of a caption and its control, the captions in a column as wide as the
// widest of them; a row without a caption starts under the controls.
struct Form {
    // One row of the form; a null caption marks a row that continues under the controls.
    struct Line {
        Ref<ui::View> caption;
        Box controls;
    };
    std::vector<Line> lines;

    // Lines keep the order they are added in, which is the order of the rows in the column.
    Form& line(Ref<ui::View> caption, Box controls) {
        lines.push_back({std::move(caption), std::move(controls)});
        return *this;
    }
    // Wraps a single control in a row, passing the given width to Box::add unchanged.
    Form& line(Ref<ui::View> caption, const Ref<ui::View>& control, double width = 0.0) {
        return line(std::move(caption), Box::row().add(control, width));
    }

    // Builds the form in two passes. The first measures each caption on its own to find the
    // widest. The second gives every caption that width so the controls start in one column.
    Box box(const layout::Measurer& measurer) const {
        double captionWidth = 0.0;
        for (const auto& [caption, controls] : lines) {
            if (caption) captionWidth = std::max(captionWidth, Box::row().add(caption).size(measurer).width);
        }
        auto column = Box::column(10);
        for (const auto& [caption, controls] : lines) {
            auto row = Box::row();
            if (caption) {
                row.add(caption, captionWidth);
            } else if (captionWidth > 0.0) {
                row.gap(captionWidth + Box::kRowSpacing);
            }
            column.add(row.add(controls));
        }
        return column;
    }
};

// An editor: its help button at the top right (the popover's close button
// has the top left corner), its rows, its add button at the bottom right.
void layOutEditor(const Ref<ui::View>& editor, Box body, const layout::Measurer& measurer) {
    // A missing editor is left as it is.
    if (!editor) return;
    // The help and add buttons are found by identifier among the editor's own subviews, each
    // pushed to the right by a spacer.
    Box::column(10)
        .padding(4, kEditorEdge, kEditorEdge, kEditorEdge)
        .add(Box::row().spacer().add(subviewIdentified(*editor, "help")))
        .add(std::move(body))
        .add(Box::row().spacer().add(subviewIdentified(*editor, "add")))
        .layOut(*editor, measurer);
}

// Every criterion editor, including the application and USB ones that the pane holds directly, not
// its editor controls. Entries may be null. layOutSheet reads their frames, so it must run after
// layOutEditors.
std::vector<Ref<ui::View>> editorsOf(const TriggersPane& pane) {
    const auto& e = pane.triggerEditor;
    return {pane.triggerType_App,        e.triggerType_WLAN,      e.triggerType_IP,       e.triggerType_VPN,
            e.triggerType_DNS,          e.triggerType_Display,   e.triggerType_Schedule, e.triggerType_Power,
            e.triggerTypeNoBatt,        e.triggerType_Volume,    pane.triggerType_usbDevice, e.triggerType_Bluetooth,
            e.triggerType_Audio,        e.triggerType_CPU,       e.triggerType_IdleTime};
}

// Lays out every criterion editor in turn, most as a Form so each editor's captions share one
// column.
void layOutEditors(TriggersPane& pane, const layout::TriggerEditorPass& pass) {
    auto& e = pane.triggerEditor;
    const layout::Measurer& measurer = pass.measurer;
    // Makes a new label from the localized text of the key.
    const auto caption = [&pass](const char* key) { return pass.label(pass.text(key)); };
    layOutEditor(e.triggerType_WLAN,
                 Form{}
                     .line(caption("trig_crit_lbl_wifi"), e.triggerWiFi_ssid, kCriterionFieldWidth)
                     .line(nullptr, e.triggerGetWLAN)
                     .box(measurer),
                 measurer);
    // The range's start and end captions are the editor's own labels, not new ones made by
    // caption.
    layOutEditor(e.triggerType_IP,
                 Form{}
                     .line(e.triggerTypeIP_StartRange, e.triggerIP_Address, kCriterionFieldWidth)
                     .line(nullptr, e.triggerIP_EnableRange)
                     .line(e.triggerTypeIP_EndRange, e.triggerIP_AddressEndRange, kCriterionFieldWidth)
                     .line(nullptr, e.triggerGetIP)
                     .box(measurer),
                 measurer);
    layOutEditor(e.triggerType_VPN,
                 Form{}.line(e.triggerTypeVPN_CurrentLabel, e.triggerTypeVPN_ServiceName, kCriterionFieldWidth).box(measurer),
                 measurer);
    // A single part of 1.0 gives the only column the whole list width less 8.
    shareColumns(e.dnsAddressTable, kTriggerListWidth, {1.0});
    layOutEditor(e.triggerType_DNS, Box::column(4).add(e.dnsAddressTable, kTriggerListWidth, 140).add(Box::row().add(e.dnsAddRemove)),
                 measurer);
    shareColumns(e.triggerAppTable, kTriggerListWidth, {1.0});
    layOutEditor(pane.triggerType_App,
                 Box::column()
                     .add(Form{}.line(caption("apps_search_caption"), pane.triggerAppPickSearch, kCriterionFieldWidth).box(measurer))
                     .add(e.triggerAppTable, kTriggerListWidth, 180)
                     .add(pane.triggerAppNoShowProc)
                     .add(e.triggerApp_Frontmost),
                 measurer);
    layOutEditor(e.triggerType_Schedule,
                 Box::column()
                     .add(caption("trig_crit_lbl_days"))
                     .add(e.triggerSched_DayPick1)
                     .add(Form{}
                              .line(e.triggerSched_FromLabel1, e.triggerSched_TimeFrom1)
                              .line(e.triggerSched_UntilLabel1, e.triggerSched_TimeUntil1)
                              .box(measurer)),
                 measurer);
    // The slider's label takes the width of 100 percent followed by the charged text. That keeps
    // the row's width steady while the value changes.
    const std::string charged =
        platform::format("%i%% %@", {100, pass.text("gen_use_charged")});
    layOutEditor(e.triggerType_Power,
                 Box::column()
                     .add(Form{}
                              .line(caption("trig_crit_lbl_battery"),
                                    Box::row().add(e.triggerPower_Slider, 140).addFitting(e.triggerPower_SliderLabel, {charged}))
                              .box(measurer))
                     .add(Box::row()
                              .align(layout::Align::Start)
                              .add(e.triggerPower_andOrSelector)
                              .add(Box::column().add(e.triggerPower_acConnected).add(e.triggerPower_acDisconnected)))
                     .add(e.triggerPower_acConnectRequired)
                     .add(e.triggerPower_acDisconnectRequired),
                 measurer);
    // The no-battery note is given the list width.
    layOutEditor(e.triggerTypeNoBatt, Box::column().add(e.triggerPower_NoBattLabel, kTriggerListWidth), measurer);
    layOutEditor(e.triggerType_Display,
                 Form{}
                     .line(caption("trig_crit_lbl_displays"), e.triggerDisplays_Operator)
                     .line(nullptr, e.triggerDisplays_Count, 60)
                     .line(nullptr, e.triggerDisplays_IgnoreBuiltIn)
                     .box(measurer),
                 measurer);
    // CPU and idle-time editors share this shape: an operator pop-up beside the caption, then a
    // number field 120 wide followed by its unit.
    const auto threshold = [&](const Ref<ui::View>& editor, const char* captionKey, const Ref<ui::PopUpButton>& op,
                               const Ref<ui::TextField>& number, const std::string& unit) {
        layOutEditor(editor,
                     Form{}
                         .line(caption(captionKey), op)
                         .line(nullptr, Box::row().add(number, 120).add(pass.label(unit)))
                         .box(measurer),
                     measurer);
    };
    threshold(e.triggerType_CPU, "trig_crit_lbl_cpu", e.triggerTypeCPU_Operator, e.triggerTypeCPU_PercentInput, "%");
    threshold(e.triggerType_IdleTime, "trig_crit_lbl_idle", e.triggerIdleTime_Operator, e.triggerIdleTime_Minutes,
              pass.text("gen_use_minutes"));
    // The devices' names come when the editor opens, which lays it out again.
    const auto device = [&](const Ref<ui::View>& editor, const char* captionKey, const Ref<ui::PopUpButton>& popUp) {
        // The minimum width keeps the pop-up's row at least a field's width while it still holds
        // no device names.
        layOutEditor(editor, Form{}.line(caption(captionKey), Box::row().add(popUp).minWidth(kCriterionFieldWidth)).box(measurer),
                     measurer);
    };
    device(pane.triggerType_usbDevice, "trig_crit_lbl_usb", pane.triggerUSBDevice_Selector);
    device(e.triggerType_Bluetooth, "trig_crit_lbl_bluetooth", pane.triggerBluetooth_Selector);
    device(e.triggerType_Audio, "trig_crit_lbl_audio", pane.triggerAudio_Selector);
    device(e.triggerType_Volume, "trig_crit_lbl_volume", pane.triggerVol_VolSelector);
}

// The session's options on the left; the criteria on the right, so that the
// criterion popover, drawn inside the sheet, has room at the table's left edge.
void layOutSheet(TriggersPane& pane, const std::string& longestDelay, const layout::TriggerEditorPass& pass) {
    // Sizes the configuration sheet around its two columns and its Cancel and Save row.
    auto& e = pane.triggerEditor;
    // Without a sheet there is nothing to lay out.
    if (!e.triggerConfigWindow) return;
    constexpr double kIndent = 20.0;
    constexpr double kCriteriaWidth = 480.0;
    // Reads the frames that layOutEditors gave the editors. Null editors are skipped, and with
    // none the widest stays 0.
    double widestEditor = 0.0;
    for (const Ref<ui::View>& editor : editorsOf(pane)) {
        if (editor) widestEditor = std::max(widestEditor, editor->frame().width);
    }
    // Room for the popover's arrow and border beside the editor.
    constexpr double kPopoverRoom = 40.0;
    const auto nameCaption = pass.label(pass.text("trig_config_lbl_name"));
    e.triggerNameField->accessibilityLabel = layout::captionName(nameCaption->stringValue());
    // The sheet's left margin plus this minimum spans the widest editor plus 40, which leaves the
    // popover room beside the criteria table. For example, a 300-wide editor makes the session
    // side 340 from the sheet's edge.
    auto session = Box::column()
                       .minWidth(widestEditor + kPopoverRoom - Box::kMargin)
                       .add(Box::row().add(nameCaption).add(e.triggerNameField))
                       .gap(8)
                       .add(e.trigger_AllowDispZzz)
                       .add(pane.trigger_AllowClosedDisplaySleep)
                       .add(e.trigger_AllowSS)
                       .add(Box::row().gap(kIndent).add(e.triggerSSSlider, 300))
                       .add(Box::row().gap(kIndent).addFitting(e.triggerSSSliderLabel, {longestDelay}))
                       .add(Box::row().gap(kIndent).add(e.triggerSSExceptions));
    e.triggerNameField->setFrameSize({260, 0});
    // The criteria table's two columns split 472 into floor(165.2)=165 and floor(306.8)=306.
    shareColumns(e.triggerConfigTable, kCriteriaWidth, {0.35, 0.65});
    // The criteria header holds its caption and, at the right, the help button found by identifier
    // in the sheet's content view.
    auto criteria = Box::column(6)
                        .add(Box::row()
                                 .add(pass.label(pass.text("trig_config_lbl_criteria")))
                                 .spacer()
                                 .add(subviewIdentified(*e.triggerConfigWindow->contentView(), "help")))
                        .add(e.triggerConfigTable, kCriteriaWidth, 330)
                        .add(Box::row().add(e.triggerConfigAddRemove));
    // The sheet's window is fitted to a column of the two sides, top-aligned 32 apart, with Cancel
    // and Save at the bottom right.
    fitWindow(e.triggerConfigWindow,
              Box::column(16)
                  .padding(Box::kMargin)
                  .add(Box::row(32).align(layout::Align::Start).add(std::move(session)).add(std::move(criteria)))
                  .add(Box::row().spacer().add(e.triggerConfigCancel).add(e.triggerConfigSave)),
              pass.measurer);
}

// The IP address picker: its table above, with Cancel and Choose at the bottom right, and its
// window fitted to them.
void layOutIpPicker(TriggerEditorControls& e, const layout::Measurer& measurer) {
    // The same 0.35/0.65 split as the criteria table, over 332: 116 and 215.
    shareColumns(e.ipAddressTable, kTriggerListWidth, {0.35, 0.65});
    fitWindow(e.ipAddressPickerWindow,
              Box::column(12)
                  .padding(Box::kMargin)
                  .add(e.ipAddressTable, kTriggerListWidth, 186)
                  .add(Box::row().spacer().add(e.ipAddressPickerCancel).add(e.ipAddressPickerChoose)),
              measurer);
}

}  // namespace

// The editors must be laid out before the sheet, since the sheet's session column is sized from
// their frames. The IP picker depends on neither.
void layOutTriggerEditor(TriggersPane& pane, const ScreenSaver& screenSaver, const layout::TriggerEditorPass& pass) {
    layOutEditors(pane, pass);
    layOutSheet(pane, layout::longestScreenSaverDelayText(screenSaver), pass);
    layOutIpPicker(pane.triggerEditor, pass.measurer);
}
