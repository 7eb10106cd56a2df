/*
 * Checks that the texts the launch sets in code come from the strings table. The fixture pairs
 * each segment label, column header, window title, button title, menu item, toolbar label, heading
 * and placeholder with its key. Each text is then compared with the table's lookup, with an empty
 * table where the text must fall back to its key, and after extra columns are added to a table.
 * texts() reads the launched interface, so it has to run after launch().
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/drive_keepalive/RizorAvude.h"
#include "features/screen_lock/ScreenLock.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toolbar.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/WelcomeWindow.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"

namespace {

namespace ui = platform::ui;

// One text as the launched interface shows it, paired with the key it is looked up by.
struct Expected {
    std::string shown;
    std::string key;
};

class RuntimeLocalization : public AppFixtureBeforeLaunch {
protected:
    // Every text the launch sets in code, with the key it comes from.
    std::vector<Expected> texts() const {
        std::vector<Expected> all;
        // Pairs the label of segment i with keys[i], reading as many segments as there are keys.
        const auto segments = [&](const ui::SegmentedControl& control, std::vector<std::string> keys) {
            for (size_t i = 0; i < keys.size(); ++i) {
                all.push_back({control.labelForSegment(i), keys[i]});
            }
        };
        const auto& e = app().triggers().triggerEditor;
        segments(*e.triggerSched_DayPick1, {"weekday_abbr_1", "weekday_abbr_2", "weekday_abbr_3", "weekday_abbr_4",
                                            "weekday_abbr_5", "weekday_abbr_6", "weekday_abbr_7"});
        segments(*app().prefs().pSess_PrefsPicker, {"pref_sess_nt_button_title", "pref_sess_as_button_title"});
        segments(*app().customDuration().typeSelector, {"gen_use_other_time_for_cap", "gen_use_other_time_until_cap"});
        // Expects exactly one column per key, then pairs headers with keys up to the shorter of
        // the two, so a count mismatch is reported by the EXPECT instead of indexing past the
        // columns.
        const auto headers = [&](const ui::TableView& table, std::vector<std::string> keys) {
            EXPECT_EQ(table.tableColumns().size(), keys.size());
            for (size_t i = 0; i < keys.size() && i < table.tableColumns().size(); ++i) {
                all.push_back({table.tableColumns()[i]->headerTitle(), keys[i]});
            }
        };
        headers(*e.triggerConfigTable, {"trig_config_tbl_head_criterion", "trig_config_tbl_head_values"});
        headers(*app().triggers().triggerNamesTable, {"trig_tbl_head_name", "trig_tbl_head_enabled", "trig_tbl_head_criteria"});
        headers(*app().rizorAvude().table, {"rizoravude_tbl_head_name", "rizoravude_tbl_head_keepalive"});
        headers(*e.dnsAddressTable, {"trig_crit_dns_tbl_head"});
        headers(*e.ipAddressTable, {"trig_crit_ip_tbl_head_type", "trig_crit_ip_tbl_head_addr"});
        // Objects built in code take their titles from the table as they are made.
        all.push_back({app().prefs().prefsWindow->title(), "prefs_window_title"});
        all.push_back({app().welcome().previous->title(), "ww_bttn_previous"});
        all.push_back({app().status().pAppr_StatusTitleFormat->itemAtIndex(0)->title(), "pref_appr_format_digits"});
        all.push_back({app().prefs().prefsToolbar->items()[0]->label(), "pref_tb_general"});
        all.push_back({app().screenLock().controls.heading->stringValue(), "pref_sess_lock_screen_heading"});
        all.push_back({e.triggerNameField->placeholderString(), "trig_config_lbl_name_placeholder"});
        all.push_back({e.triggerWiFi_ssid->placeholderString(), "trig_crit_name_wifi_placeholder"});
        return all;
    }
};

TEST_F(RuntimeLocalization, EveryKindOfObjectGetsItsTextFromTheTable) {
    launch();
    for (const auto& text : texts()) {
        // Requiring the key in the table keeps a text that merely equals its own key from passing
        // here; the next test covers that fall-back.
        EXPECT_TRUE(sim().strings->contains(text.key)) << text.key;
        EXPECT_EQ(text.shown, sim().strings->localized(text.key)) << text.key;
    }
}

TEST_F(RuntimeLocalization, AKeyMissingFromTheTableShowsTheKey) {
    *sim().strings = platform::StringsTable{};
    // The table is emptied before launch, so every lookup made while launching misses and each
    // text shows its bare key.
    launch();
    for (const auto& text : texts()) {
        EXPECT_EQ(text.shown, text.key);
    }
}

TEST_F(RuntimeLocalization, ColumnsPastTheListedOnesKeepTheirHeaders) {
    launch();
    auto& table = *app().triggers().triggerEditor.dnsAddressTable;
    // Two columns past the single key listed for this table, each with a header of its own.
    table.addTableColumn(std::make_shared<ui::TableColumn>("second", "Second"));
    table.addTableColumn(std::make_shared<ui::TableColumn>("third", "Third"));
    // Localizing again after launch: column 0 gets its key's text, while columns 1 and 2, with no
    // key listed for them, keep the headers they were made with.
    app().windows().localizeTableColumnHeaders();
    EXPECT_EQ(table.tableColumns()[0]->headerTitle(), sim().strings->localized("trig_crit_dns_tbl_head"));
    EXPECT_EQ(table.tableColumns()[1]->headerTitle(), "Second");
    EXPECT_EQ(table.tableColumns()[2]->headerTitle(), "Third");
}

}  // namespace
