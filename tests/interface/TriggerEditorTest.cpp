// The trigger list and its configuration sheet on the simulated host: adding,
// editing, validating, ordering and switching triggers, the criteria rows and
// the editors' dependent controls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Strings.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SimInterfaceAddresses.h"
#include "platform/sim/SimNetworkConfiguration.h"
#include "platform/sim/SimWifiNetwork.h"
#include "platform/ui/Application.h"
#include "tests/app/DecimalCommaLocale.h"
#include "tests/app/SessionFixture.h"
#include "triggers/record/TriggerRecord.h"
#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/SessionControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"

namespace {

using platform::Value;

// Turns off the launch in SetUp, so each test launches with its own trigger list through
// launchWith.
class TriggerEditor : public SessionFixture {
protected:
    bool launchesInSetUp() const override { return false; }

    // Triggers start switched off unless a test passes triggersOn.
    void launchWith(std::vector<Value> triggers, bool triggersOn = false) {
        launchWithTriggers(std::move(triggers), triggersOn);
    }
    // A minimal enabled record with one Wi-Fi criterion; type IDs are kept as strings, here "2".
    static Value wifiTrigger(const char* name, const char* ssid) {
        return Value::dictionary({{"Name", name}, {"Enabled", true}, {"SSID", ssid}, {"TypeIDs", Value::array({"2"})}});
    }
    TriggerEditorControls& editor() const { return app().triggers().triggerEditor; }
    // Expected messages are looked up through the same localized strings the application uses, so
    // the tests hold for any language.
    std::string text(const char* key) const { return sim().strings->localized(key); }
    // The throwaway button exists only to carry the criterion type ID in its tag into
    // addTriggerCriterion.
    void addCriterion(int typeID) const {
        platform::ui::Button add("");
        add.setTag(typeID);
        app().triggers().addTriggerCriterion(&add);
    }
    // Sets the text directly, bypassing the typing filters; user().type, used elsewhere, goes
    // through them and can refuse input.
    void type(const platform::Ref<platform::ui::TextField>& field, std::string value) const {
        field->setStringValue(std::move(value));
    }
    // Replaces the selection with one row, because the second argument is false.
    void selectRow(int64_t row) const { app().triggers().triggerNamesTable->selectRowIndexes({static_cast<size_t>(row)}, false); }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        // "?" stands for a record with no string Name, so damaged records still give one entry
        // each.
        for (const auto& record : app().triggers().triggers_ArrayController->content()) result.push_back(record["Name"].stringOr("?"));
        return result;
    }
    std::vector<std::string> rowTypes() const {
        std::vector<std::string> result;
        // Lists the criterion rows of the open sheet in order, with "" for a row that has no
        // TypeID.
        for (const auto& row : editor().triggersConfig_ArrayController->content()) {
            result.push_back(row["TypeID"].stringOr(""));
        }
        return result;
    }
};

TEST_F(TriggerEditor, ANewTriggerIsSavedAtTheEndAndStored) {
    launchWith({wifiTrigger("Office", "Corp")});
    app().triggers().addNewTrigger(&app());
    ASSERT_TRUE(editor().triggerConfigWindow->isSheet());
    type(editor().triggerNameField, "Home");
    type(editor().triggerWiFi_ssid, "HomeNet");
    addCriterion(2);
    // Day segments are stored as the segment index plus one: segments 1 and 6 become Days 2 and 7.
    editor().triggerSched_DayPick1->setSelected(true, 1);
    editor().triggerSched_DayPick1->setSelected(true, 6);
    addCriterion(7);
    // Saving goes through the same error check the Save button runs. With no errors, the record is
    // appended and stored.
    app().triggers().errorCheckTriggerConfig(editor().triggerConfigSave.get());

    EXPECT_EQ(names(), (std::vector<std::string>{"Office", "Home"}));
    const Value& saved = app().triggers().triggers_ArrayController->content()[1];
    EXPECT_EQ(saved["SSID"], Value("HomeNet"));
    EXPECT_EQ(saved["Days"], Value::array({int64_t{2}, int64_t{7}}));
    EXPECT_EQ(saved["TypeIDs"], Value::array({"2", "7"}));
    EXPECT_EQ(saved["Enabled"], Value(true));
    // An option the sheet never touched is left out of the record rather than written with a
    // default.
    EXPECT_FALSE(saved.contains("AllowDisplaySleep"));
    EXPECT_EQ(stored("Trigger Data").asArray()->size(), 2u);
    EXPECT_FALSE(editor().triggerConfigWindow->isSheet());
    EXPECT_TRUE(rowTypes().empty()) << "the sheet is reset";
}

// GTK sets the locale from the environment; the stored threshold must read
// back the same on a machine set to English.
TEST_F(TriggerEditor, TheBatteryThresholdIsStoredWithAPeriodUnderADecimalCommaLocale) {
    // The locale object stays alive for the whole test, so both the slide and the save run under a
    // decimal comma.
    const DecimalCommaLocale german;
    ASSERT_TRUE(german.active()) << "the de_DE locale could not be made";
    launchWith({});
    app().triggers().addNewTrigger(&app());
    type(editor().triggerNameField, "Low");
    addCriterion(trigger::TriggerTypePower);
    // 42.5 must be stored as "42.500000", with a period and six decimals, not as "42,500000".
    ASSERT_TRUE(user().slide(*editor().triggerPower_Slider, 42.5));
    ASSERT_TRUE(user().click(*editor().triggerConfigSave));

    ASSERT_EQ(names(), std::vector<std::string>{"Low"});
    EXPECT_EQ(app().triggers().triggers_ArrayController->content()[0]["BatteryThreshold"], Value("42.500000"));
}

TEST_F(TriggerEditor, EachRuleAddsItsTextInOrder) {
    launchWith({wifiTrigger("Office", "Corp")});
    app().triggers().addNewTrigger(&app());
    // A fresh sheet has no name and no criteria; the two texts are joined directly, with no
    // separator.
    EXPECT_EQ(app().triggers().triggerConfigErrors(), text("trig_err_name") + text("trig_err_no_criteria"));

    addCriterion(2);
    addCriterion(3);
    // Turning on the range adds a second IP error for the empty end address, after the first one.
    editor().triggerIP_EnableRange->setState(1);
    EXPECT_EQ(app().triggers().triggerConfigErrors(),
              text("trig_err_name") + text("trig_err_wifi") + text("trig_err_ip") + text("trig_err_ip_2"));

    type(editor().triggerNameField, "Office");
    type(editor().triggerWiFi_ssid, "Corp");
    type(editor().triggerIP_Address, "10.0.0.1");
    type(editor().triggerIP_AddressEndRange, "10.0.0.9");
    // With every field filled, the only remaining error is the clash with the stored "Office".
    EXPECT_EQ(app().triggers().triggerConfigErrors(), text("trig_err_duplicate"));
    type(editor().triggerNameField, "office");
    EXPECT_EQ(app().triggers().triggerConfigErrors(), "") << "names differ by letter case";

    struct Case {
        int typeID;
        int displaysOperator;
        const char* key;
    };
    // Each case adds one criterion, sets the displays operator, and expects one error or none.
    // Type 6 with operator 2 reports a displays error, while operator 4 gives none.
    for (const Case& c : {Case{6, 2, "trig_err_displays"}, Case{6, 4, ""}, Case{10, 0, "trig_err_usb"},
                          Case{12, 0, "trig_err_audio"}, Case{13, 0, "trig_err_cpu"}, Case{14, 0, "trig_err_idle"}}) {
        // Each pass clears a leftover displays row and, at its end, its own row. Each case is then
        // judged beside only the valid Wi-Fi and IP rows.
        app().triggers().removeCriterion("6");
        addCriterion(c.typeID);
        editor().triggerDisplays_Operator->selectItemAtIndex(c.displaysOperator);
        // An empty key means no error is expected; the message names the type and operator of the
        // failing case.
        EXPECT_EQ(app().triggers().triggerConfigErrors(), *c.key ? text(c.key) : "") << c.typeID << "/" << c.displaysOperator;
        app().triggers().removeCriterion(std::to_string(c.typeID));
    }

    // A failing save shows the report and stores nothing.
    addCriterion(14);
    // The answer must be queued before the save, because the save shows the alert and waits for
    // it.
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0));
    app().triggers().errorCheckTriggerConfig(editor().triggerConfigSave.get());
    const auto alerts = user().alertsShown();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->messageText(), text("trig_err_title"));
    // Name, Wi-Fi and IP are already valid, so the idle criterion's own error is the whole report.
    EXPECT_EQ(alerts.back()->informativeText(), text("trig_err_idle"));
    EXPECT_EQ(names(), std::vector<std::string>{"Office"});
}

// The schedule's times are typed as the person's clock writes them; a time
// field left showing a text that is no time is no time to save.
TEST_F(TriggerEditor, TheScheduleSavesTheTimesTypedAndNotOnesAFieldNoLongerShows) {
    launchWith({});
    app().triggers().addNewTrigger(&app());
    type(editor().triggerNameField, "Evenings");
    editor().triggerSched_DayPick1->setSelected(true, 1);
    // "1730" is taken as 17:30.
    ASSERT_TRUE(user().type(*editor().triggerSched_TimeFrom1, "1730"));
    // "23:75" is refused, yet the field keeps showing it. The schedule therefore has no valid end
    // time, and the check reports trig_err_sched_time.
    ASSERT_FALSE(user().type(*editor().triggerSched_TimeUntil1, "23:75"));
    addCriterion(trigger::TriggerTypeSchedule);
    EXPECT_EQ(app().triggers().triggerConfigErrors(), text("trig_err_sched_time"));

    // "11:15 pm" is read as 23:15, and the saved times below are written zero-padded as HH:MM.
    ASSERT_TRUE(user().type(*editor().triggerSched_TimeUntil1, "11:15 pm"));
    EXPECT_EQ(app().triggers().triggerConfigErrors(), "");
    app().triggers().errorCheckTriggerConfig(editor().triggerConfigSave.get());
    ASSERT_EQ(names(), std::vector<std::string>{"Evenings"});
    const Value& saved = app().triggers().triggers_ArrayController->content()[0];
    EXPECT_EQ(saved["StartTime"], Value("17:30"));
    EXPECT_EQ(saved["StopTime"], Value("23:15"));
}

TEST_F(TriggerEditor, TheUsbPlaceholderIsNoDevice) {
    launchWith({});
    app().triggers().addNewTrigger(&app());
    type(editor().triggerNameField, "Dock");
    platform::ui::MenuItem usbEditor("");
    // Tag 9 picks the USB editor view. Its selector then shows the placeholder entry, and a USB
    // criterion with only that placeholder fails as having no device.
    usbEditor.setTag(9);
    app().triggers().loadTriggerTypeView(&usbEditor);
    EXPECT_EQ(app().triggers().triggerUSBDevice_Selector->titleOfSelectedItem(), text("gen_use_no_recog_dev"));
    addCriterion(10);
    EXPECT_EQ(app().triggers().triggerConfigErrors(), text("trig_err_usb"));
}

TEST_F(TriggerEditor, AnEditKeepsItsPlaceAndItsNameAndCancelKeepsTheRecord) {
    launchWith({wifiTrigger("A", "a"), wifiTrigger("B", "b"), wifiTrigger("C", "c")});
    // This snapshot is what a cancelled edit must leave in storage, compared after saveTableData
    // writes the table again.
    const Value before = stored("Trigger Data");
    selectRow(1);
    app().triggers().editTrigger(&app());
    ASSERT_TRUE(editor().triggerConfigWindow->isSheet());
    EXPECT_EQ(editor().triggerNameField->stringValue(), "B");
    EXPECT_EQ(editor().triggerWiFi_ssid->stringValue(), "b");
    EXPECT_EQ(rowTypes(), std::vector<std::string>{"2"});

    // Cancel: the sheet goes, the record stays as stored.
    app().prefs().prefsWindow->endSheet(editor().triggerConfigWindow.get(), 0);
    app().triggers().cleanTriggerConfigWindow();
    app().preferences().saveTableData(&app());
    EXPECT_EQ(stored("Trigger Data"), before);

    selectRow(1);
    app().triggers().editTrigger(&app());
    type(editor().triggerNameField, "C");
    // Another row's name counts as a duplicate, but the edited record's own name "B" does not.
    EXPECT_EQ(app().triggers().triggerConfigErrors(), text("trig_err_duplicate"));
    type(editor().triggerNameField, "B");
    type(editor().triggerWiFi_ssid, "b2");
    // Adding type 2 again does not duplicate the row; a type added twice moves to the end.
    addCriterion(2);
    app().triggers().errorCheckTriggerConfig(editor().triggerConfigSave.get());
    // The edited record keeps its place between A and C.
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(app().triggers().triggers_ArrayController->content()[1]["SSID"], Value("b2"));
}

TEST_F(TriggerEditor, ATriggerWhoseDeviceIsGoneCannotBeEdited) {
    // The record names a USB device the simulated machine does not have, and it carries no
    // TypeIDs.
    launchWith({Value::dictionary({{"Name", "Dock"}, {"Enabled", true}, {"USBDevice", "Dock (D1)"}})});
    selectRow(0);
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0));
    app().triggers().editTrigger(&app());
    EXPECT_FALSE(editor().triggerConfigWindow->isSheet());
    ASSERT_FALSE(user().alertsShown().empty());
    // The alert's informative text must name the absent device.
    EXPECT_NE(user().alertsShown().back()->informativeText().find("Dock (D1)"), std::string::npos);
    EXPECT_TRUE(rowTypes().empty());
}

// The editor's alerts are modal, yet the window behind one (the sheet, its
// criterion's popover) still takes a press: pressed again while one is up,
// it is answered by the one up.
TEST_F(TriggerEditor, APressBehindAnEditorAlertAsksNoSecondOne) {
    launchWith({Value::dictionary({{"Name", "Dock"}, {"Enabled", true}, {"USBDevice", "Dock (D1)"}})});
    // An empty address list makes the IP picker and the DNS update each find nothing and raise an
    // alert.
    sim().system().interfaceAddresses->setInterfaceAddresses(std::vector<platform::system::InterfaceAddressRecord>{});
    struct Case {
        const char* what;
        void (TriggersPane::*press)(platform::Object*);
    };
    for (const Case& c : {Case{"Save of a trigger left empty", &TriggersPane::errorCheckTriggerConfig},
                          Case{"the edit of a trigger whose device is gone", &TriggersPane::editTrigger},
                          Case{"the address of a machine that has none", &TriggersPane::getCurrentIPForNewTrigger},
                          Case{"the DNS servers of a machine that has none", &TriggersPane::updateTriggerDnsTable}}) {
        // The edit case works on the stored Dock record; the other three start from a fresh
        // new-trigger sheet.
        if (c.press != &TriggersPane::editTrigger) app().triggers().addNewTrigger(&app());
        selectRow(0);
        auto answer = platform::sim::ScriptedUser::AlertAnswer::pressing(0);
        // The prepare hook runs while the alert is up and presses the same action again through
        // the member pointer. That second press must be answered by the alert already shown, so
        // the count grows by exactly one.
        answer.prepare = [&](platform::ui::Alert&) { (app().triggers().*c.press)(&app()); };
        user().answerNextAlert(answer);
        const size_t before = user().alertsShown().size();
        (app().triggers().*c.press)(&app());
        EXPECT_EQ(user().alertsShown().size() - before, 1u) << c.what;
    }
}

TEST_F(TriggerEditor, DamagedRecordsLoadAndTheOnesNotEditedStayAsTheyWere) {
    // The records are a non-dictionary, a nameless one with a wrongly typed SSID and an unknown
    // key, and a schedule with out-of-range days, a day given as text, and a bad stop time.
    const Value odd("not a trigger");
    const Value nameless = Value::dictionary({{"SSID", 7}, {"Unknown", "x"}});
    const Value schedule = Value::dictionary({{"Name", "Week"},
                                              {"Enabled", true},
                                              {"Days", Value::array({int64_t{0}, int64_t{9}, "3", int64_t{2}})},
                                              {"StartTime", "9:30"},
                                              {"StopTime", "garbage"}});
    launchWith({odd, nameless, schedule});
    // A copy is taken after loading, so the untouched record is compared with what loading
    // produced, not with the raw input.
    const Value namelessAsLoaded = app().triggers().triggers_ArrayController->content()[1];
    selectRow(2);
    app().triggers().editTrigger(&app());
    ASSERT_TRUE(editor().triggerConfigWindow->isSheet());
    // Days map to segment day minus one. Day 2 selects segment 1 and "3" selects segment 2, while
    // 0 and 9 select nothing.
    EXPECT_TRUE(editor().triggerSched_DayPick1->isSelectedForSegment(1));
    EXPECT_TRUE(editor().triggerSched_DayPick1->isSelectedForSegment(2));
    app().triggers().errorCheckTriggerConfig(editor().triggerConfigSave.get());
    const auto& content = app().triggers().triggers_ArrayController->content();
    ASSERT_EQ(content.size(), 3u);
    EXPECT_EQ(content[0], odd) << platform::toXmlPropertyList(Value(content));
    EXPECT_EQ(content[1], namelessAsLoaded);
    EXPECT_EQ(content[1]["Unknown"], nameless["Unknown"]);
    // The out-of-range days are dropped on save, leaving [2, 3]. "9:30" is written back as
    // "09:30".
    EXPECT_EQ(content[2]["Days"], Value::array({int64_t{2}, int64_t{3}}));
    EXPECT_EQ(content[2]["StartTime"], Value("09:30"));

    selectRow(0);
    app().triggers().editTrigger(&app());
    // The first record is a plain string, so editing it opens no sheet.
    EXPECT_FALSE(editor().triggerConfigWindow->isSheet()) << "a record that is no trigger cannot be edited";
}

TEST_F(TriggerEditor, MovingReordersEndsTheTriggerSessionAndBeepsAtTheEnds) {
    launchWith({wifiTrigger("A", "a"), wifiTrigger("B", "b")});
    const auto beeps = sim().application->beepCount();
    selectRow(0);
    // The first row cannot move up: it beeps once and the order stays the same.
    app().triggers().moveTriggerUp(&app());
    EXPECT_EQ(sim().application->beepCount(), beeps + 1);
    // A session is started first, so the later move can be seen to end it.
    startTrigger(false);
    app().triggers().moveTriggerDown(&app());
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "A"}));
    EXPECT_FALSE(active());
    EXPECT_EQ(stored("Trigger Data").asArray()->at(0)["Name"], Value("B"));
}

TEST_F(TriggerEditor, DraggingTheRowBoxAndRemoving) {
    launchWith({wifiTrigger("A", "a"), wifiTrigger("Office", "o"), wifiTrigger("C", "c")});
    // The second argument is an insertion index counted before removal. Dropping row 0 at 3 puts A
    // last, and dropping row 2 at 0 puts it first again.
    EXPECT_TRUE(app().triggers().dropTriggerRow(0, 3));
    EXPECT_EQ(names(), (std::vector<std::string>{"Office", "C", "A"}));
    EXPECT_TRUE(app().triggers().dropTriggerRow(2, 0));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "Office", "C"}));
    EXPECT_EQ(stored("Trigger Data").asArray()->at(0)["Name"], Value("A"));
    // A source row past the end is refused, and so is a drop just below the row itself, which
    // would change nothing.
    EXPECT_FALSE(app().triggers().dropTriggerRow(5, 0));
    EXPECT_FALSE(app().triggers().dropTriggerRow(1, 2)) << "dropped where it stands";

    // Unticking another trigger's row keeps the session; unticking its owner's ends it.
    startTrigger(false);
    // The session's owner is set by name to the trigger in row 1.
    app().sessions().currentActiveTrigger = "Office";
    // The lambda edits a copy of the record, writes it back into the controller, then runs the
    // same action the table's checkbox would run.
    const auto untick = [this](size_t row) {
        Value record = app().triggers().triggers_ArrayController->content()[row];
        (*record.asDictionary())["Enabled"] = false;
        app().triggers().triggers_ArrayController->replaceObjectAtArrangedIndex(row, record);
        app().triggers().enableDisableTrigger(app().triggers().triggerNamesTable.get());
    };
    // Row 2 is C, not the owner, so the session stays while storage records the untick.
    untick(2);
    EXPECT_TRUE(active());
    EXPECT_EQ(stored("Trigger Data").asArray()->at(2)["Enabled"], Value(false));
    untick(1);
    EXPECT_FALSE(active());

    selectRow(0);
    // Segment 1 of the add/remove control removes the selected row, here A.
    app().triggers().triggerAddRemove->setSelectedSegment(1);
    app().triggers().triggerTableAddRemoveAction(app().triggers().triggerAddRemove.get());
    EXPECT_EQ(names(), (std::vector<std::string>{"Office", "C"}));
}

TEST_F(TriggerEditor, RowsSummariseTheirEditors) {
    launchWith({});
    app().triggers().addNewTrigger(&app());
    editor().triggerSched_DayPick1->setSelected(true, 1);
    editor().triggerSched_DayPick1->setSelected(true, 2);
    editor().triggerSched_TimeFrom1->setDateValue(sim().calendar->todayAt(9, 0, now()));
    editor().triggerSched_TimeUntil1->setDateValue(sim().calendar->todayAt(17, 0, now()));
    // Segments 1 and 2 give weekday abbreviations 2 and 3, consistent with day = segment + 1. They
    // are joined by a comma and two spaces, and the times follow as "09:00 - 17:00".
    EXPECT_EQ(app().triggers().criterionValueText(7), text("weekday_abbr_2") + ",  " + text("weekday_abbr_3") + ", 09:00 - 17:00");

    type(editor().triggerIP_Address, "10.0.0.1");
    type(editor().triggerIP_AddressEndRange, "10.0.0.9");
    // Without the range ticked, only the start address is summarised, even though an end address
    // is filled.
    EXPECT_EQ(app().triggers().criterionValueText(3), "10.0.0.1");
    editor().triggerIP_EnableRange->setState(1);
    EXPECT_EQ(app().triggers().criterionValueText(3), "10.0.0.1 \u2192 10.0.0.9");

    editor().triggerPower_acConnectRequired->setState(1);
    EXPECT_EQ(app().triggers().criterionValueText(8), text("trig_crit_bttn_ac_connected_only"));
    // Type 5 summarises the DNS servers, empty while none have been added.
    EXPECT_EQ(app().triggers().criterionValueText(5), "");

    addCriterion(7);
    addCriterion(2);
    addCriterion(7);
    // Type 7 added after 2 moves behind it, and only one row remains for each type.
    EXPECT_EQ(rowTypes(), (std::vector<std::string>{"2", "7"})) << "a type added again moves to the end";
}

TEST_F(TriggerEditor, TheResetAndTheDependentControls) {
    launchWith({});
    // A reset without an open sheet still sets every control to its default state.
    app().triggers().cleanTriggerConfigWindow();
    auto& e = editor();
    EXPECT_FALSE(e.triggerSSSlider->isEnabled());
    // Besides being disabled, the screen saver slider is dimmed to half opacity.
    EXPECT_EQ(e.triggerSSSlider->alphaValue(), 0.5);
    EXPECT_TRUE(e.triggerPower_Slider->isEnabled());
    EXPECT_FALSE(e.triggerIP_AddressEndRange->isEnabled());
    EXPECT_EQ(e.triggerIP_Address->placeholderString(), "0.0.0.0.1");
    EXPECT_TRUE(e.triggerDisplays_Count->isEnabled());

    e.triggerPower_acConnected->setState(1);
    e.triggerPower_acConnectRequired->setState(1);
    // With AC required, the connected box is cleared and disabled, and the disconnect option and
    // battery slider are disabled.
    app().triggers().reactiveTriggerConfig(e.triggerPower_acConnectRequired.get());
    EXPECT_FALSE(e.triggerPower_acConnected->isEnabled());
    EXPECT_EQ(e.triggerPower_acConnected->state(), 0);
    EXPECT_FALSE(e.triggerPower_acDisconnectRequired->isEnabled());
    EXPECT_FALSE(e.triggerPower_Slider->isEnabled());

    type(e.triggerDisplays_Count, "2");
    e.triggerDisplays_Operator->selectItemAtIndex(4);
    // Only a call whose sender is the operator popup empties the count; any other sender leaves
    // "2".
    app().triggers().reactiveTriggerConfig(&app());
    EXPECT_EQ(e.triggerDisplays_Count->stringValue(), "2") << "only the operator itself empties the count";
    app().triggers().reactiveTriggerConfig(e.triggerDisplays_Operator.get());
    EXPECT_EQ(e.triggerDisplays_Count->stringValue(), "");

    const std::string h = text("duration_abbrv_hours_h"), m = text("duration_abbrv_minutes_m");
    const std::string tail = " " + text("gen_use_of_inactivity");
    for (const auto& [step, label] : std::vector<std::pair<double, std::string>>{
             {0, "0" + h + " 1" + m}, {3, "0" + h + " 15" + m}, {6, "1" + h + " 0" + m}, {22, "5" + h + " 0" + m}}) {
        e.triggerSSSlider->setDoubleValue(step);
        app().triggers().updateTriggerScreenSaverSliderLabel(&app());
        EXPECT_EQ(e.triggerSSSliderLabel->stringValue(), label + tail) << step;
    }
}

TEST_F(TriggerEditor, PickersFillFromTheMachine) {
    launchWith({});
    app().triggers().addNewTrigger(&app());
    auto& e = editor();
    // The hand-typed address must survive a picker closed with no row chosen.
    type(e.triggerIP_Address, "kept");
    using platform::system::InterfaceAddressRecord;
    using platform::system::NetworkAddress;
    sim().system().interfaceAddresses->setInterfaceAddresses(std::vector<InterfaceAddressRecord>{
        {"wlan0", true, NetworkAddress::parse("10.0.0.7")}, {"eth0", true, NetworkAddress::parse("2001:db8::5")},
        {"eth0", true, NetworkAddress::parse("192.168.1.5")}});
    app().triggers().getCurrentIPForNewTrigger(e.triggerGetIP.get());
    // The button stays disabled while the picker is open and is enabled again when it closes.
    EXPECT_FALSE(e.triggerGetIP->isEnabled());
    const auto shown = e.ipAddress_ArrayController->arrangedObjects();
    ASSERT_EQ(shown.size(), 3u);
    // Rows sort by interface label: eth0/ipv4, then eth0's IPv6 row, then wlan0/ipv4. Choosing row
    // 1 below therefore yields 2001:db8::5.
    EXPECT_EQ(shown[0]["Interface"], Value("eth0/ipv4")) << "sorted by interface";
    EXPECT_EQ(shown[2]["Interface"], Value("wlan0/ipv4"));
    app().triggers().selectIPAddressFromPicker(&app());
    EXPECT_EQ(e.triggerIP_Address->stringValue(), "kept") << "no row chosen";
    EXPECT_TRUE(e.triggerGetIP->isEnabled());

    app().triggers().getCurrentIPForNewTrigger(e.triggerGetIP.get());
    e.ipAddressTable->selectRowIndexes({1}, false);
    app().triggers().selectIPAddressFromPicker(&app());
    EXPECT_EQ(e.triggerIP_Address->stringValue(), "2001:db8::5");

    sim().system().wifiNetwork->setNetworkName("HomeNet");
    app().triggers().getCurrentSSIDForNewTrigger(e.triggerGetWLAN.get());
    EXPECT_EQ(e.triggerWiFi_ssid->stringValue(), "HomeNet");
    sim().system().networkConfiguration->setPrimaryService("vpn0");
    app().triggers().updateTriggerVPNLabel(&app());
    EXPECT_EQ(e.triggerTypeVPN_ServiceName->stringValue(), "vpn0");

    // The DNS servers come once; a second press finds nothing new and says so.
    sim().system().networkConfiguration->setDnsServers(
        std::vector<NetworkAddress>{*NetworkAddress::parse("1.1.1.1"), *NetworkAddress::parse("9.9.9.9")});
    // Segment 0 of this local control means "add".
    platform::ui::SegmentedControl dnsControl(2);
    dnsControl.setSelectedSegment(0);
    const auto alertsBefore = user().alertsShown().size();
    // The first add takes both servers without an alert.
    app().triggers().dnsTableAddRemove(&dnsControl);
    EXPECT_EQ(app().triggers().criterionValueText(5), "1.1.1.1, 9.9.9.9");
    EXPECT_EQ(user().alertsShown().size(), alertsBefore);
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0));
    // The second add finds no new server, so the list stays at two and one alert titled
    // dns_no_new_serv_title appears.
    app().triggers().dnsTableAddRemove(&dnsControl);
    EXPECT_EQ(e.dnsAddress_ArrayController->content().size(), 2u);
    ASSERT_EQ(user().alertsShown().size(), alertsBefore + 1);
    EXPECT_EQ(user().alertsShown().back()->messageText(), text("dns_no_new_serv_title"));

    // The App criterion takes the selected running application; none selected keeps it.
    e.selectedTriggerApp = Value::dictionary({{"name", "Stored"}});
    app().triggers().triggerAppCriterionSelectionChanged(e.triggerAppTable.get());
    EXPECT_EQ(app().triggers().criterionValueText(1), "Stored");
}

}  // namespace
