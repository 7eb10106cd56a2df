// The trigger list, its configuration sheet, the criterion popover and the
// pickers as a person uses them: every step is a click, a choice, a key or
// typing on the built interface, never a call of the operation behind it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/PreferenceKeys.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/windows/PopoverCloseButton.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SimInterfaceAddresses.h"
#include "platform/sim/SimNetworkConfiguration.h"
#include "platform/sim/SimWifiNetwork.h"
#include "platform/system/NetworkReachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunningApplication.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "tests/app/SessionFixture.h"
#include "triggers/record/TriggerRecord.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

namespace ui = platform::ui;
using platform::Ref;
using platform::Value;

class TriggerSheetByHand : public SessionFixture {
protected:
    // Returning false keeps SessionFixture from launching during SetUp, so a test can store
    // preferences first (as the first test stores its exception list) and then launch through
    // launchWith.
    bool launchesInSetUp() const override { return false; }

    // Triggers on (the list's +/- works only then), the Triggers pane shown.
    void launchWith(std::vector<Value> triggers) {
        launchWithTriggers(std::move(triggers));
        // A failed ASSERT inside a helper ends only the helper, not the calling test; the test's
        // later steps then fail on their own.
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "2Triggers"));
    }
    // Builds an enabled trigger record with one SSID criterion; its TypeIDs entry "2" is the same
    // type the WLAN editor gives its row in the first test.
    static Value wifiTrigger(const char* name, const char* ssid) {
        return Value::dictionary({{"Name", name}, {"Enabled", true}, {"SSID", ssid}, {"TypeIDs", Value::array({"2"})}});
    }
    TriggerEditorControls& e() const { return app().triggers().triggerEditor; }
    ui::Window& sheet() const { return *e().triggerConfigWindow; }
    // Both are needed because a closed sheet is checked separately for being detached and for
    // being hidden.
    bool sheetShown() const { return sheet().isSheet() && sheet().isVisible(); }
    // All three sheet buttons must be enabled; the tests expect all of them disabled while the
    // criterion popover or the exceptions popover is open.
    bool sheetControlsEnabled() const {
        return e().triggerConfigSave->isEnabled() && e().triggerConfigCancel->isEnabled() &&
               e().triggerConfigAddRemove->isEnabled();
    }
    // The view currently loaded in the criterion popover's view controller; tests compare it with
    // each type's editor view to know which editor opened.
    const Ref<ui::View>& shownEditor() const { return app().triggers().triggerConfigPopverVC->view(); }
    bool popoverShown() const { return app().triggers().triggerConfigPopver->isShown(); }

    void openNewSheet() {
        // Segment 0 of the list's add/remove control is "+", which opens an empty configuration
        // sheet.
        ASSERT_TRUE(user().clickSegment(*app().triggers().triggerAddRemove, 0));
        ASSERT_TRUE(sheetShown());
    }
    // The criteria "+" pops up the menu of types; the person picks one.
    void chooseCriterion(int64_t editorTag) {
        ASSERT_TRUE(user().clickSegment(*e().triggerConfigAddRemove, 0));
        // The caller's tag picks the menu item; a tag with no item fails this helper rather than
        // choosing something else.
        const auto item = e().triggerConfigMenu->itemWithTag(editorTag);
        ASSERT_TRUE(item);
        ASSERT_TRUE(user().chooseItem(item));
    }
    // The add button of the editor shown in the popover.
    Ref<ui::Button> addButtonOf(const Ref<ui::View>& editor) const {
        // Only direct subviews are searched, and the button is found by its action name rather
        // than its title; a nested or differently wired button yields null.
        for (const auto& view : editor->subviews()) {
            auto button = std::dynamic_pointer_cast<ui::Button>(view);
            if (button && button->action().name == "addTriggerCriterion:") return button;
        }
        return nullptr;
    }
    void addShownCriterion() {
        const auto add = addButtonOf(shownEditor());
        ASSERT_TRUE(add);
        ASSERT_TRUE(user().click(*add));
    }
    std::vector<std::string> rowTypes() const {
        std::vector<std::string> types;
        // Arranged order is display order, so back() is the row most recently added; a row without
        // TypeID yields "".
        for (const auto& row : e().triggersConfig_ArrayController->arrangedObjects()) {
            types.push_back(row["TypeID"].stringOr(""));
        }
        return types;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        // Uses content, the stored order, not arranged objects; the move tests compare this order
        // with what was stored.
        for (const auto& record : app().triggers().triggers_ArrayController->content()) result.push_back(record["Name"].stringOr(""));
        return result;
    }
    std::vector<std::string> exceptionNames() const {
        std::vector<std::string> result;
        // These exception rows key their text by lowercase "name", unlike trigger records' "Name".
        for (const auto& row : app().screenSaverExceptions().trigger_screenSaverExc_ArrayController->arrangedObjects()) {
            result.push_back(row["name"].stringOr(""));
        }
        return result;
    }
    // Scripts the next alert to be answered with the button at index 0.
    void answerAlerts() { user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0)); }
};

TEST_F(TriggerSheetByHand, ATriggerMadeFromNothingIsStoredWithItsExceptionsAndStartsItsSession) {
    // This general exception list, stored before launch, is what the copy button later brings into
    // the new trigger.
    store("Screen Saver Exceptions", Value::array({Value::dictionary({{"name", "Player"}})}));
    launchWith({});
    // Set before the sheet opens so the get-WLAN button has a current network to read.
    sim().system().wifiNetwork->setNetworkName("HomeNet");
    openNewSheet();
    ASSERT_TRUE(user().type(*e().triggerNameField, "Home"));

    chooseCriterion(1);
    // Tag 1 brings up the WLAN editor in the popover.
    ASSERT_EQ(shownEditor(), e().triggerType_WLAN);
    EXPECT_FALSE(sheetControlsEnabled()) << "Save, Cancel and +/- wait for the popover";
    ASSERT_TRUE(user().click(*e().triggerGetWLAN));
    EXPECT_EQ(e().triggerWiFi_ssid->stringValue(), "HomeNet");
    // Adding closes the popover and gives back the sheet controls, leaving exactly one row of type
    // "2".
    addShownCriterion();
    EXPECT_FALSE(popoverShown());
    EXPECT_TRUE(sheetControlsEnabled());
    EXPECT_EQ(rowTypes(), std::vector<std::string>{"2"});

    // The trigger's own exceptions: empty for a new trigger, the general list by the copy button.
    EXPECT_FALSE(e().triggerSSExceptions->isEnabled());
    // Ticking allow-screen-saver is what enables the exceptions button, disabled just above.
    ASSERT_TRUE(user().click(*e().trigger_AllowSS));
    ASSERT_TRUE(user().click(*e().triggerSSExceptions));
    ASSERT_TRUE(app().screenSaverExceptions().trigger_screenSaverExcPopover->isShown());
    EXPECT_TRUE(exceptionNames().empty());
    // The exceptions popover locks the sheet controls just as the criterion popover does.
    EXPECT_FALSE(sheetControlsEnabled());
    ASSERT_TRUE(user().click(*app().screenSaverExceptions().trigger_ssExceptionsCopy));
    EXPECT_EQ(exceptionNames(), std::vector<std::string>{"Player"});
    ASSERT_TRUE(user().click(*app().popoverClose().popoverCloseButton));
    EXPECT_FALSE(app().screenSaverExceptions().trigger_screenSaverExcPopover->isShown());
    EXPECT_TRUE(sheetControlsEnabled());

    // Save closes the sheet and writes the record, SSID and exceptions included, to "Trigger
    // Data".
    ASSERT_TRUE(user().click(*e().triggerConfigSave));
    EXPECT_FALSE(sheetShown());
    ASSERT_EQ(names(), std::vector<std::string>{"Home"});
    const Value saved = stored("Trigger Data")[0];
    EXPECT_EQ(saved["SSID"], Value("HomeNet"));
    EXPECT_EQ(saved["Screen Saver Exceptions"], Value::array({Value::dictionary({{"name", "Player"}})}));
    // After advance(2), the new trigger, whose SSID matches the current network, is expected to
    // hold a trigger session named after it.
    advance(2);
    EXPECT_TRUE(active() && session().isTrigger());
    EXPECT_EQ(app().sessions().currentActiveTrigger.value_or(""), "Home");
}

TEST_F(TriggerSheetByHand, EachTypeOfTheCriteriaMenuOpensItsEditorWhoseAddButtonMakesItsRow) {
    launchWith({});
    openNewSheet();
    // Each entry gives the menu tag that opens its editor and the id that the add button carries
    // and the row records.
    for (const auto& type : trigger::kCriterionTypes) {
        SCOPED_TRACE(type.id);
        chooseCriterion(type.editorTag);
        ASSERT_TRUE(popoverShown());
        EXPECT_FALSE(sheetControlsEnabled());
        const Ref<ui::View>& editor = shownEditor();
        // A zero-height editor would show an empty popover, so each one must have a height.
        EXPECT_GT(editor->frame().height, 0);
        const auto add = addButtonOf(editor);
        ASSERT_TRUE(add) << "each editor has its add button";
        // The add button's tag is the type id, which becomes the row's TypeID, compared as a
        // string at the end of the iteration.
        EXPECT_EQ(add->tag(), type.id);
        ASSERT_TRUE(user().click(*add));
        EXPECT_FALSE(popoverShown());
        EXPECT_TRUE(sheetControlsEnabled());
        EXPECT_EQ(rowTypes().back(), std::to_string(type.id));
    }
    // One row per type: no add replaced or dropped an earlier row.
    EXPECT_EQ(rowTypes().size(), trigger::kCriterionTypes.size());

    // A criterion's row opens its editor again; its "-" takes the row away.
    ASSERT_TRUE(user().doubleClickRow(*e().triggerConfigTable, 1));
    EXPECT_TRUE(popoverShown());
    const std::string reopened = (*e().triggersConfig_ArrayController->arrangedObjectAt(1))["TypeID"].stringOr("");
    EXPECT_EQ(addButtonOf(shownEditor())->tag(), std::stoll(reopened));
    // Closing the popover without adding leaves the rows alone and gives the sheet its controls
    // back.
    ASSERT_TRUE(user().click(*app().popoverClose().popoverCloseButton));
    EXPECT_TRUE(sheetControlsEnabled());
    ASSERT_TRUE(user().clickRow(*e().triggerConfigTable, 1));
    // Segment 1 is "-": with row 1 selected it removes exactly one row.
    ASSERT_TRUE(user().clickSegment(*e().triggerConfigAddRemove, 1));
    EXPECT_EQ(rowTypes().size(), trigger::kCriterionTypes.size() - 1);
}

TEST_F(TriggerSheetByHand, CancelEscapeAndTheWindowManagersCloseEndTheSheetAndTheNextStartsAfresh) {
    launchWith({wifiTrigger("Office", "Corp")});
    // Snapshot of the stored triggers; none of the endings may change it.
    const Value before = stored("Trigger Data");
    // The ending is a plain function pointer, so each lambda below must capture nothing and gets
    // the user and controls passed in.
    struct Ending {
        const char* how;
        bool (*end)(platform::sim::ScriptedUser&, TriggerEditorControls&);
    };
    const Ending endings[] = {
        {"Cancel", [](platform::sim::ScriptedUser& u, TriggerEditorControls& c) { return u.click(*c.triggerConfigCancel); }},
        {"Escape", [](platform::sim::ScriptedUser& u, TriggerEditorControls& c) { return u.pressKey(*c.triggerConfigWindow, "\x1b"); }},
        {"window manager",
         [](platform::sim::ScriptedUser& u, TriggerEditorControls& c) { return u.closeWindow(*c.triggerConfigWindow); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.how);
        // Each round fills a fresh sheet with a name, a WLAN criterion and an SSID, so anything
        // kept from the previous round would show in the checks below.
        openNewSheet();
        ASSERT_TRUE(user().type(*e().triggerNameField, "Half made"));
        chooseCriterion(1);
        ASSERT_TRUE(user().type(*e().triggerWiFi_ssid, "Net"));
        addShownCriterion();
        ASSERT_TRUE(ending.end(user(), e()));
        EXPECT_FALSE(sheet().isSheet());
        EXPECT_FALSE(sheet().isVisible());
        // No sheet may stay attached to the preferences window.
        EXPECT_EQ(app().prefs().prefsWindow->attachedSheet(), nullptr);
        // The name, the rows and the WLAN editor's SSID field are all cleared, so the next sheet
        // starts empty.
        EXPECT_EQ(e().triggerNameField->stringValue(), "");
        EXPECT_TRUE(rowTypes().empty());
        EXPECT_EQ(e().triggerWiFi_ssid->stringValue(), "");
        EXPECT_EQ(stored("Trigger Data"), before);
    }
    // While the criterion popover shows, the sheet cannot be cancelled:
    // Escape closes the popover first, a second Escape then the sheet.
    openNewSheet();
    chooseCriterion(1);
    // The click itself is refused and returns false while the popover shows.
    EXPECT_FALSE(user().click(*e().triggerConfigCancel));
    // The first Escape only closes the popover; the sheet stays up.
    EXPECT_TRUE(user().pressKey(sheet(), "\x1b"));
    EXPECT_FALSE(app().triggers().triggerConfigPopver->isShown());
    EXPECT_TRUE(sheetShown());
    EXPECT_TRUE(user().pressKey(sheet(), "\x1b"));
    EXPECT_FALSE(sheetShown());
}

TEST_F(TriggerSheetByHand, TheAppDnsAndIpEditorsAndTheirPickers) {
    launchWith({});
    platform::ui::RunningApplication::Info editorApp;
    editorApp.processIdentifier = 4242;
    editorApp.localizedName = "Editor";
    // Announcing a launch puts "Editor" among the running applications the App editor lists.
    sim().workspace->applicationLaunched(editorApp);
    openNewSheet();

    // App: the running applications with the frontmost box; a chosen row is the criterion.
    chooseCriterion(4);
    ASSERT_EQ(shownEditor(), app().triggers().triggerType_App);
    auto& apps = *e().triggerAppTable;
    // The table sits directly inside the App editor view, not in a separate window.
    EXPECT_EQ(apps.superview(), app().triggers().triggerType_App.get());
    int64_t editorRow = -1;
    // Every row is searched so the test does not depend on list order; if several rows match, the
    // last one wins.
    for (size_t row = 0; row < apps.numberOfRows(); ++row) {
        if (apps.cellText(row, *apps.tableColumns().front()) == "Editor") editorRow = static_cast<int64_t>(row);
    }
    ASSERT_GE(editorRow, 0) << "the list shows the running applications";
    ASSERT_TRUE(user().clickRow(apps, editorRow));
    // An application started while the editor is open comes into its list; the chosen row stays chosen.
    platform::ui::RunningApplication::Info lateApp;
    lateApp.processIdentifier = 4250;
    lateApp.localizedName = "Atlas";
    // The new application is expected at row 0, pushing "Editor" down one row while its selection
    // follows it to editorRow + 1.
    sim().workspace->applicationLaunched(lateApp);
    ASSERT_GE(apps.numberOfRows(), 2u);
    EXPECT_EQ(apps.cellText(0, *apps.tableColumns().front()), "Atlas");
    ASSERT_EQ(apps.selectedRow(), editorRow + 1);
    // Ticking frontmost makes the row's value the application name followed by the localized
    // when-frontmost text, checked on row 0 below.
    ASSERT_TRUE(user().click(*e().triggerApp_Frontmost));
    addShownCriterion();
    EXPECT_EQ((*e().triggersConfig_ArrayController->arrangedObjectAt(0))["value"].stringOr(""),
              "Editor " + sim().strings->localized("trig_crit_lbl_when_frontmost"));

    // DNS: "+" adds the current servers, "-" removes the selected one.
    using platform::system::NetworkAddress;
    // Two servers in the simulated network configuration; the DNS editor's "+" adds both.
    sim().system().networkConfiguration->setDnsServers(
        std::vector<NetworkAddress>{*NetworkAddress::parse("1.1.1.1"), *NetworkAddress::parse("9.9.9.9")});
    // Tag 14 brings up the DNS editor.
    chooseCriterion(14);
    ASSERT_EQ(shownEditor(), e().triggerType_DNS);
    ASSERT_TRUE(user().clickSegment(*e().dnsAddRemove, 0));
    EXPECT_EQ(e().dnsAddressTable->numberOfRows(), 2u);
    ASSERT_TRUE(user().clickRow(*e().dnsAddressTable, 0));
    ASSERT_TRUE(user().clickSegment(*e().dnsAddRemove, 1));
    ASSERT_EQ(e().dnsAddressTable->numberOfRows(), 1u);
    EXPECT_EQ(e().dnsAddressTable->cellText(0, *e().dnsAddressTable->tableColumns().front()), "9.9.9.9");
    addShownCriterion();

    // IP: several addresses open the picker on the sheet; Choose and Cancel end it, as does closing the popover.
    using platform::system::InterfaceAddressRecord;
    sim().system().interfaceAddresses->setInterfaceAddresses(std::vector<InterfaceAddressRecord>{
        {"wlan0", true, NetworkAddress::parse("10.0.0.7")}, {"eth0", true, NetworkAddress::parse("192.168.1.5")}});
    // Tag 2 brings up the IP editor.
    chooseCriterion(2);
    ASSERT_EQ(shownEditor(), e().triggerType_IP);
    struct PickerEnding {
        const char* how;
        // A pointer to member lets each round click its own button on the same controls object.
        Ref<ui::Button> TriggerEditorControls::*button;
        const char* address;
    };
    // Cancel leaves the address field empty; Choose fills it from the selected row 0.
    const PickerEnding pickerEndings[] = {{"Cancel", &TriggerEditorControls::ipAddressPickerCancel, ""},
                                          {"Choose", &TriggerEditorControls::ipAddressPickerChoose, "192.168.1.5"}};
    for (const auto& ending : pickerEndings) {
        SCOPED_TRACE(ending.how);
        ASSERT_TRUE(user().click(*e().triggerGetIP));
        ASSERT_EQ(e().ipAddressPickerWindow->sheetParent(), &sheet());
        // While the picker is up, both the get button and the IP editor's add button are disabled.
        EXPECT_FALSE(e().triggerGetIP->isEnabled());
        EXPECT_FALSE(e().trigger_IpAddressAddCrit->isEnabled());
        ASSERT_TRUE(user().clickRow(*e().ipAddressTable, 0));
        ASSERT_TRUE(user().click(*(e().*ending.button)));
        EXPECT_FALSE(e().ipAddressPickerWindow->isSheet());
        EXPECT_FALSE(e().ipAddressPickerWindow->isVisible());
        EXPECT_TRUE(e().triggerGetIP->isEnabled());
        EXPECT_EQ(e().triggerIP_Address->stringValue(), ending.address);
    }
    // The picker is opened a third time and the popover is closed underneath it.
    ASSERT_TRUE(user().click(*e().triggerGetIP));
    ASSERT_TRUE(user().click(*app().popoverClose().popoverCloseButton));
    EXPECT_FALSE(e().ipAddressPickerWindow->isSheet()) << "closing the popover ends the picker";
    EXPECT_TRUE(e().triggerGetIP->isEnabled());
    EXPECT_TRUE(e().trigger_IpAddressAddCrit->isEnabled());
    EXPECT_TRUE(sheetControlsEnabled());
    // Only the App and DNS rows exist; the IP criterion was never added, since its popover was
    // closed instead.
    EXPECT_EQ(rowTypes(), (std::vector<std::string>{"1", "5"}));
}

// Each picker's hide-helper box narrows and widens the list it sits beside
// while that list is on screen: a program without a window (a backup script)
// is found only with the box unticked.
TEST_F(TriggerSheetByHand, EachPickersHideHelperBoxFiltersItsOwnListWhileItIsOpen) {
    launchWith({});
    ui::RunningApplication::Info editorApp;
    editorApp.processIdentifier = 4300;
    editorApp.localizedName = "Editor";
    sim().workspace->applicationLaunched(editorApp);
    ui::RunningApplication::Info backup;
    backup.processIdentifier = 4301;
    backup.localizedName = "backup-script";
    // The Prohibited activation policy makes this the windowless process that the hide-helper box
    // hides.
    backup.activationPolicy = ui::ActivationPolicy::Prohibited;
    sim().workspace->applicationLaunched(backup);

    // Each picker names its own box, the twin box in the other picker that must mirror it, and the
    // list its box filters.
    struct Picker {
        const char* name;
        std::function<void()> open;
        Ref<ui::Button> box;
        Ref<ui::Button> twin;
        Ref<ui::TableView> list;
    };
    // The App editor's box and the session picker's box are each other's twin.
    const Picker pickers[] = {
        {"the App criterion editor",
         [this] {
             openNewSheet();
             chooseCriterion(4);
         },
         app().triggers().triggerAppNoShowProc, app().runningApps().dontShowHelperApps, e().triggerAppTable},
        {"the session picker",
         [this] { ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, -3)); },
         app().runningApps().dontShowHelperApps, app().triggers().triggerAppNoShowProc,
         app().runningApps().runningAppTable},
    };
    const auto shownNames = [](const ui::TableView& table) {
        std::vector<std::string> names;
        // Reads the first column of every row; an empty cell counts as "".
        for (size_t row = 0; row < table.numberOfRows(); ++row) names.push_back(table.cellText(row, *table.tableColumns().front()).value_or(""));
        return names;
    };
    for (const auto& picker : pickers) {
        SCOPED_TRACE(picker.name);
        picker.open();
        ASSERT_TRUE(picker.list->superview() && picker.list->window() && picker.list->window()->isVisible());
        // The starting state is read, not assumed; the two clicks flip it and then restore it, so
        // the next picker starts as this one did.
        const bool startsTicked = picker.box->state() == ui::ControlState::On;
        for (const bool ticked : {!startsTicked, startsTicked}) {
            ASSERT_TRUE(user().click(*picker.box));
            ASSERT_EQ(picker.box->state() == ui::ControlState::On, ticked);
            EXPECT_EQ(picker.twin->state(), picker.box->state()) << "the two boxes show one choice";
            // Ticked shows "Editor" alone; unticked shows "backup-script" ahead of "Editor".
            EXPECT_EQ(shownNames(*picker.list), ticked ? std::vector<std::string>{"Editor"}
                                                       : (std::vector<std::string>{"backup-script", "Editor"}))
                << (ticked ? "ticked" : "unticked");
        }
        // Clicking outside dismisses the open picker before the next one opens.
        user().clickOutside();
    }
}

TEST_F(TriggerSheetByHand, TheListMovesSwitchesAndEditsItsTriggersAndTheirExceptions) {
    // Office allows the screen saver with its own exception "Player", which the edit below starts
    // from.
    Value office = wifiTrigger("Office", "Corp");
    (*office.asDictionary())["AllowScreenSaver"] = true;
    (*office.asDictionary())["Screen Saver Exceptions"] = Value::array({Value::dictionary({{"name", "Player"}})});
    // With the network "Corp", only Office, the second trigger, matches.
    sim().system().wifiNetwork->setNetworkName("Corp");
    launchWith({wifiTrigger("Home", "HomeNet"), office});
    advance(2);
    ASSERT_TRUE(active()) << "Office holds";
    auto& list = *app().triggers().triggerNamesTable;
    // Column 2 shows the localized name of the trigger's criterion type.
    EXPECT_EQ(list.cellText(1, *list.tableColumns()[2]), sim().strings->localized("trig_crit_name_wifi"));

    // The move control: the order is stored and the engine chooses again.
    ASSERT_TRUE(user().clickRow(list, 1));
    // Segment 0 moves the selected row up, so Office becomes first and is stored first.
    ASSERT_TRUE(user().clickSegment(*e().triggerReorder, 0));
    EXPECT_EQ(names(), (std::vector<std::string>{"Office", "Home"}));
    EXPECT_EQ(stored("Trigger Data")[0]["Name"], Value("Office"));
    // Right after the move no session is active; the engine picks again after advancing.
    EXPECT_FALSE(active());
    advance(2);
    ASSERT_TRUE(active());

    // The row's box: unticking the running session's trigger ends it.
    ASSERT_TRUE(user().clickCheckBox(list, 0, "Enabled"));
    EXPECT_FALSE(list.isCellTicked(0, *list.tableColumns()[1]));
    EXPECT_FALSE(active()) << "enableDisableTrigger ended the session of the trigger switched off";
    EXPECT_EQ(stored("Trigger Data")[0]["Enabled"], Value(false));
    // Ticked again so Office is enabled for the edit that follows.
    ASSERT_TRUE(user().clickCheckBox(list, 0, "Enabled"));

    // Double-click edits; "Exceptions…" shows the trigger's own list, edited and kept through Save.
    ASSERT_TRUE(user().doubleClickRow(list, 0));
    ASSERT_TRUE(sheetShown());
    EXPECT_EQ(e().triggerNameField->stringValue(), "Office");
    ASSERT_TRUE(user().click(*e().triggerSSExceptions));
    EXPECT_EQ(exceptionNames(), std::vector<std::string>{"Player"});
    // "+" in the exception popover opens the running-application menu; item 0 becomes a second
    // exception.
    ASSERT_TRUE(user().clickSegment(*app().screenSaverExceptions().trigger_ssExcAddRemove, 0));
    ASSERT_TRUE(user().chooseItem(app().screenSaverExceptions().ssExcRunAppMenu->itemAtIndex(0)));
    ASSERT_TRUE(user().click(*app().popoverClose().popoverCloseButton));
    ASSERT_TRUE(user().click(*e().triggerSSExceptions));
    EXPECT_EQ(exceptionNames().size(), 2u) << "reopened as last edited in this sheet";
    ASSERT_TRUE(user().click(*app().popoverClose().popoverCloseButton));
    // Save keeps the list order and stores both exceptions on Office's record.
    ASSERT_TRUE(user().click(*e().triggerConfigSave));
    EXPECT_EQ(names(), (std::vector<std::string>{"Office", "Home"}));
    EXPECT_EQ(stored("Trigger Data")[0]["Screen Saver Exceptions"].size(), 2u);
}

// The start notice of a trigger made by hand says what its closed-display
// box chose: ticked, the computer may sleep with its display closed.
TEST_F(TriggerSheetByHand, TheStartNoticeSaysWhatTheClosedDisplayBoxChose) {
    launchWith({});
    // Stored after launch so each start below produces a notice.
    store(PrefKey::EnableSessionAutoStartNotifications, true);
    struct Case {
        bool ticked;
        const char* said;
    };
    for (const Case c : {Case{true, "Awake with the display closed: prevented"},
                         Case{false, "Awake with the display closed: allowed"}}) {
        SCOPED_TRACE(c.said);
        // Clearing the network and posting the reachability notice ends the previous round's
        // session before the list is changed.
        sim().system().wifiNetwork->setNetworkName(std::nullopt);
        sim().localCenter->post(std::string(platform::system::kReachabilityChangedNotification));
        // The previous round's "Desk" trigger is removed so each round makes it anew; the first
        // round finds the list empty.
        if (!app().triggers().triggers_ArrayController->content().empty()) {
            ASSERT_TRUE(user().clickRow(*app().triggers().triggerNamesTable, 0));
            ASSERT_TRUE(user().clickSegment(*app().triggers().triggerAddRemove, 1));
        }
        openNewSheet();
        ASSERT_TRUE(user().type(*e().triggerNameField, "Desk"));
        chooseCriterion(1);
        ASSERT_TRUE(user().type(*e().triggerWiFi_ssid, "Desk"));
        addShownCriterion();
        // Clicks only when the box differs from the case, whatever state the sheet starts with.
        if ((app().triggers().trigger_AllowClosedDisplaySleep->state() == ui::ControlState::On) != c.ticked) {
            ASSERT_TRUE(user().click(*app().triggers().trigger_AllowClosedDisplaySleep));
        }
        ASSERT_TRUE(user().click(*e().triggerConfigSave));
        // A matching network plus the reachability notice is expected to start the session with no
        // advance.
        sim().system().wifiNetwork->setNetworkName("Desk");
        sim().localCenter->post(std::string(platform::system::kReachabilityChangedNotification));
        ASSERT_TRUE(active() && session().isTrigger());
        // The whole notice is printed on failure.
        EXPECT_NE(lastNotification().find(c.said), std::string::npos) << lastNotification();
    }
}

// The move control keeps the moved trigger selected: each click moves it one
// place further.
TEST_F(TriggerSheetByHand, EachClickOfTheMoveControlMovesTheSelectedTriggerOnePlaceFurther) {
    launchWith({wifiTrigger("A", "a"), wifiTrigger("B", "b"), wifiTrigger("C", "c")});
    auto& list = *app().triggers().triggerNamesTable;
    // Selecting C in row 2; two up-clicks carry it to the top, one place each.
    ASSERT_TRUE(user().clickRow(list, 2));
    ASSERT_TRUE(user().clickSegment(*e().triggerReorder, 0));
    ASSERT_TRUE(user().clickSegment(*e().triggerReorder, 0));
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(list.selectedRow(), 0);
    // Segment 1 moves it down one place; the selection follows to row 1 and the stored order
    // matches.
    ASSERT_TRUE(user().clickSegment(*e().triggerReorder, 1));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(list.selectedRow(), 1);
    EXPECT_EQ(stored("Trigger Data")[1]["Name"], Value("C"));
}

// The App editor's search field is captioned and narrows the list as the
// person types, without Return.
TEST_F(TriggerSheetByHand, TheIdleTimeRowSaysMinuteForOneAndMinutesForOthers) {
    launchWith({});
    openNewSheet();
    // Each typed count and its expected row text: 1 gives "minute", while 5 and 0 give "minutes".
    for (const auto& [typed, shown] : {std::pair{"1", "More than 1 minute"}, std::pair{"5", "More than 5 minutes"},
                                       std::pair{"0", "More than 0 minutes"}}) {
        SCOPED_TRACE(typed);
        // Tag 13 brings up the idle time editor; each round adds a row, checked as the last one.
        chooseCriterion(13);
        ASSERT_EQ(shownEditor(), e().triggerType_IdleTime);
        ASSERT_TRUE(user().type(*e().triggerIdleTime_Minutes, typed));
        addShownCriterion();
        EXPECT_EQ(e().triggersConfig_ArrayController->arrangedObjects().back()["value"].stringOr(""), shown);
    }
}

TEST_F(TriggerSheetByHand, TheAppEditorsSearchIsCaptionedAndNarrowsTheListAsThePersonTypes) {
    launchWith({});
    // Two launches so the unfiltered list has at least two rows.
    for (const auto& [pid, name] : {std::pair{4242, "Editor"}, std::pair{4243, "Player"}}) {
        platform::ui::RunningApplication::Info info;
        info.processIdentifier = pid;
        info.localizedName = name;
        sim().workspace->applicationLaunched(info);
    }
    openNewSheet();
    chooseCriterion(4);
    auto& apps = *e().triggerAppTable;
    const auto rows = [&] {
        std::vector<std::string> names;
        for (size_t row = 0; row < apps.numberOfRows(); ++row) {
            names.push_back(apps.cellText(row, *apps.tableColumns().front()).value_or(""));
        }
        return names;
    };
    ASSERT_GE(rows().size(), 2u);
    // "edi" is expected to keep only "Editor", so the match ignores the case of its first letter.
    ASSERT_TRUE(user().type(*app().triggers().triggerAppPickSearch, "edi"));
    EXPECT_EQ(rows(), std::vector<std::string>{"Editor"}) << "narrowed while typing";
    // Emptying the field brings the full list back.
    ASSERT_TRUE(user().type(*app().triggers().triggerAppPickSearch, ""));
    EXPECT_GE(rows().size(), 2u);

    // Its caption: a label on its row, before it.
    const auto field = app().triggers().triggerAppPickSearch->frame();
    // A caption is a non-editable, non-empty text field in the App editor lying left of the search
    // field on the same row.
    bool captioned = false;
    for (const auto& view : app().triggers().triggerType_App->subviews()) {
        const auto label = std::dynamic_pointer_cast<ui::TextField>(view);
        if (!label || label->isEditable() || label->stringValue().empty()) continue;
        const auto at = label->frame();
        // The label's right edge must be at or before the field's left edge, and their vertical
        // ranges must overlap.
        captioned = captioned || (at.x + at.width <= field.x && at.y < field.y + field.height && field.y < at.y + at.height);
    }
    EXPECT_TRUE(captioned);
}

}  // namespace
