// Texts of controls that the interface code does not title from the strings
// table: segment labels, table column headers and placeholders, set once at
// launch.

#include <initializer_list>
#include <iterator>
#include <string_view>

#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Strings.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {

// Keys go to segments in the order given, starting at segment 0; for example, weekday_abbr_1
// labels segment 0 and weekday_abbr_7 labels segment 6. A missing control is skipped without
// error.
void labelSegments(const ControllerParts& app, const Ref<ui::SegmentedControl>& control,
                   std::initializer_list<std::string_view> keys) {
    if (!control) {
        return;
    }
    size_t segment = 0;
    for (const auto key : keys) {
        control->setLabel(app.windows().localizedText(key), segment++);
    }
}

// The headers of the table's first column and, when given, its second; other
// columns keep the headers they were built with.
void titleColumns(const ControllerParts& app, const Ref<ui::TableView>& table, std::string_view first,
                  std::string_view second = {}, std::string_view third = {}) {
    if (!table) {
        return;
    }
    const auto& columns = table->tableColumns();
    // Keys are matched to columns by index, and the loop stops at whichever is fewer, the table's
    // columns or three keys. An empty key leaves that column's header as built. For example,
    // dnsAddressTable gets one key, so only its column 0 is retitled; triggerNamesTable gets all
    // three.
    const std::string_view keys[] = {first, second, third};
    for (size_t column = 0; column < columns.size() && column < std::size(keys); ++column) {
        if (!keys[column].empty()) columns[column]->setHeaderTitle(app.windows().localizedText(keys[column]));
    }
}

}  // namespace

// Without a strings service the key itself comes back, so a control shows the raw key instead of
// an empty label.
std::string WindowControl::localizedText(std::string_view key) const {
    return app_.platform().strings ? app_.platform().strings->localized(key) : std::string(key);
}

// Runs at launch, after the controls exist; any control that is still null is skipped rather than
// labelled later.
void WindowControl::localizeSegmentedControls() {
    labelSegments(app_, app_.triggers().triggerEditor.triggerSched_DayPick1,
                  {"weekday_abbr_1", "weekday_abbr_2", "weekday_abbr_3", "weekday_abbr_4", "weekday_abbr_5",
                   "weekday_abbr_6", "weekday_abbr_7"});
    labelSegments(app_, app_.prefs().pSess_PrefsPicker, {"pref_sess_nt_button_title", "pref_sess_as_button_title"});
    labelSegments(app_, app_.customDuration().typeSelector,
                  {"gen_use_other_time_for_cap", "gen_use_other_time_until_cap"});
}

// Each table gets the headers for as many of its leading columns as keys are given here; its other
// columns keep their built titles.
void WindowControl::localizeTableColumnHeaders() {
    const TriggerEditorControls& editor = app_.triggers().triggerEditor;
    titleColumns(app_, editor.triggerConfigTable, "trig_config_tbl_head_criterion", "trig_config_tbl_head_values");
    titleColumns(app_, app_.triggers().triggerNamesTable, "trig_tbl_head_name", "trig_tbl_head_enabled",
                 "trig_tbl_head_criteria");
    titleColumns(app_, app_.rizorAvude().table, "rizoravude_tbl_head_name", "rizoravude_tbl_head_keepalive");
    titleColumns(app_, editor.dnsAddressTable, "trig_crit_dns_tbl_head");
    titleColumns(app_, editor.ipAddressTable, "trig_crit_ip_tbl_head_type", "trig_crit_ip_tbl_head_addr");
}

// Each field is checked on its own, so one missing field does not stop the other from getting its
// placeholder.
void WindowControl::localizePlaceholderText() {
    const TriggerEditorControls& editor = app_.triggers().triggerEditor;
    if (editor.triggerNameField) {
        editor.triggerNameField->setPlaceholderString(localizedText("trig_config_lbl_name_placeholder"));
    }
    if (editor.triggerWiFi_ssid) {
        editor.triggerWiFi_ssid->setPlaceholderString(localizedText("trig_crit_name_wifi_placeholder"));
    }
}
