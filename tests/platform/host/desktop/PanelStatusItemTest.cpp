// The status item in the panel, played from the panel's side over a private
// session bus: a mocked watcher takes the item's registration, and Python
// reads and clicks the item and its menu the way a panel does, while the
// launched controller runs on virtual time.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/low_battery/LowBattery.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "core/KorvSession.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/idle/CursorMover.h"
#include "interface/status/CompactTitle.h"
#include "core/StatusMenuItemTag.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/panel/PanelStatusItem.h"
#include "platform/host/panel/WatcherRegistration.h"
#include "platform/sim/SimPointer.h"
#include "platform/system/ScriptingBridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Changes.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusBarButton.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/TextField.h"
#include "tests/app/SessionFixture.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/XvfbDisplay.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/ProgramOnDesktop.h"
#include "tests/platform/host/desktop/RunningKorvane.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/status/StatusMenu.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Menu.h"

namespace {

namespace ui = platform::ui;
using platform::host::panel::MenuWindowWatch;
using platform::host::panel::PanelStatusItem;
using platform::host::panel::PanelTitle;
using platform::host::panel::WatcherRegistration;

// The details' line that counts the time: a panel shows each line of a text
// as an entry of its own.
std::string detailsTimeLine(const ui::TextField& details) {
    const std::string text = details.stringValue();
    const size_t start = text.find('\n') + 1;
    return text.substr(start, text.find('\n', start) - start);
}

class PanelStatusItemTest : public SessionFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(buses.ready());
        SessionFixture::SetUp();
        bus = std::make_unique<platform::host::dbus::BusConnections>(*sim().runLoop, *sim().log);
        panel = PanelStatusItem::make(
            *bus, *sim().application, app().status().statusMenu, menuWindows(), panelTitle(),
            [this] { return app().status().compactTitle(); }, [this](const std::string&) {
                ++panelLookReads;
                return panelLook;
            },
            submenusInside());
        ASSERT_TRUE(panel);
        ASSERT_TRUE(until([&] { return py("panel_item()") == "OK '" + panel->busName() + "'"; }));
        // What a panel hears, on connections of its own, from the item's
        // connection under whichever name the item has.
        const std::string owner = py("panel_owner()");
        ASSERT_EQ(owner.substr(0, 5), "OK ':") << owner;
        itemOwner = owner.substr(4, owner.size() - 5);
        listener = std::make_unique<platform::host::dbus::BusConnections>(*sim().runLoop, *sim().log);
        for (auto& [member, count] : heard) {
            std::atomic<int>* counter = &count;
            ASSERT_TRUE(listener->subscribe(platform::host::dbus::BusKind::Session,
                                            itemOwner, "", "", member,
                                            [counter](sd_bus_message*) { ++*counter; }));
        }
    }

    void TearDown() override {
        listener.reset();
        panel.reset();
        bus.reset();
        SessionFixture::TearDown();
    }

    virtual std::unique_ptr<MenuWindowWatch> menuWindows() { return nullptr; }
    // These panels draw the title as a label beside the picture.
    virtual std::optional<PanelTitle> panelTitle() { return PanelTitle::Label; }
    // These panels open submenus in menus of their own.
    virtual std::optional<bool> submenusInside() { return false; }

    // One line of Python in the panel's process: "OK <value>" or "ERR <why>".
    // The main loop serves the buses meanwhile, virtual time standing still.
    std::string py(const std::string& line) {
        return buses.run(line, [this] { sim().runLoop->runUntilIdle(); });
    }
    static std::string quoted(const std::string& text) { return "'" + text + "'"; }
    // A Python string literal of any text (line breaks, quotes).
    static std::string literal(const std::string& text) {
        std::string escaped;
        for (const char c : text) {
            if (c == '\\' || c == '\'') escaped += '\\';
            escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
        }
        return "'" + escaped + "'";
    }

    // Runs the main loop, virtual time moving on by the step at each pass,
    // until the condition holds (for ten seconds of real time at most).
    bool until(const std::function<bool()>& condition, double step = 0.02) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            advance(step);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Calls a method that answers once the main loop has acted; its answer.
    // Virtual time stands still meanwhile unless the answer waits for it (a
    // click's answer comes a moment later): however slowly the answer travels
    // back, no limit of the item's runs out while it does.
    std::string callAndWait(const std::string& call, double step = 0.0) {
        const std::string number = py("panel_call_later(" + call + ")").substr(3);
        std::string answer;
        until([&] { return (answer = py("panel_answer(" + number + ")")) != "OK None"; }, step);
        return answer;
    }
    std::string clickAndWait(const std::string& method) {
        return callAndWait("SNI_ITEM, '/StatusNotifierItem', '" + method + "', 10, 10", 0.02);
    }
    bool menuTracked() const { return sim().application->menuTracking().openMenu() == app().status().statusMenu; }
    // The menu is open, placed at no view of the status item: Korvane draws it itself.
    bool menuDrawnByKorvane() const {
        const auto& placement = sim().application->menuTracking().lastPlacement();
        return menuTracked() && placement && placement->view == nullptr && placement->statusItem != nullptr;
    }
    // The title of the item with the tag, in the menu or one of its submenus.
    std::string titleOf(int64_t tag) const {
        std::vector<platform::Ref<platform::ui::Menu>> menus{app().status().statusMenu};
        while (!menus.empty()) {
            const auto menu = menus.back();
            menus.pop_back();
            if (const auto item = menu->itemWithTag(tag)) return item->title();
            for (const auto& item : menu->items()) {
                if (item->hasSubmenu()) menus.push_back(item->submenu());
            }
        }
        return {};
    }
    // The panel opens the menu; true once it is tracked.
    bool openInPanel() { return py("panel_event(0, 'opened')") == "OK None" && until([&] { return menuTracked(); }); }
    // Clicks the entry of the open menu with the title, once the panel reads
    // it, and closes the menu as a panel does.
    bool clickInPanel(const std::string& title) {
        const std::string entry = "panel_entry(" + quoted(title) + ")";
        return until([&] { return py(entry) != "OK None"; }) &&
               py("panel_event(" + entry + "[0], 'clicked')") == "OK None" &&
               py("panel_event(0, 'closed')") == "OK None";
    }
    bool clickEntry(const std::string& title) { return openInPanel() && clickInPanel(title); }
    // Every signal the item sent before now has been counted in `heard`: the bus
    // keeps one sender's messages in order, so the item's answer to a ping comes
    // after them. Virtual time stands still meanwhile.
    bool heardAllSent() {
        const auto answered = std::make_shared<bool>(false);
        listener->sendAnsweredInOrder(platform::host::dbus::BusKind::Session,
                                      {itemOwner, "/", "org.freedesktop.DBus.Peer", "Ping", {}},
                                      [answered](const platform::host::dbus::Reply&) { *answered = true; });
        const bool heard = until([&] { return *answered; }, 0.0);
        sim().runLoop->runUntilIdle();
        return heard;
    }

    DesktopBuses buses{{"sni-watcher"}};
    std::map<std::string, std::atomic<int>> heard = [] {
        std::map<std::string, std::atomic<int>> signals;
        for (const char* member :
             {"XAyatanaNewLabel", "NewToolTip", "PropertiesChanged", "LayoutUpdated", "ItemsPropertiesUpdated"}) {
            signals[member] = 0;
        }
        return signals;
    }();
    std::unique_ptr<platform::host::dbus::BusConnections> bus;
    std::unique_ptr<platform::host::dbus::BusConnections> listener;
    std::string itemOwner;  // the unique name of the item's connection
    std::unique_ptr<PanelStatusItem> panel;
    // The look of the panel the item is on, as the desktop's files would tell.
    ui::Appearance panelLook = ui::Appearance::Light;
    // How often the item read what it shows (it asks the panel's look each time).
    int panelLookReads = 0;
};

TEST_F(PanelStatusItemTest, ShowsTheIconAndTheCountdownAndItsMenuStartsAndEndsSessions) {
    app().status().showTime.set(true);
    EXPECT_EQ(py("panel_property('Menu')"), "OK '/MenuBar'");
    EXPECT_EQ(py("panel_property('ItemIsMenu')"), "OK True") << "the default click opens the menu";
    EXPECT_EQ(py("panel_property('Status')"), "OK 'Active'");
    // Every panel size has pixels to show, at scale 1 and 2: no panel enlarges a small one.
    EXPECT_EQ(py("sorted(h for _, h, _, _ in panel_icon())"), "OK [16, 22, 24, 32, 44, 48, 64]");
    EXPECT_EQ(py("all(w > 0 and h > 0 and n == 4 * w * h and opaque > 0 for w, h, n, opaque in panel_icon())"),
              "OK True");

    ASSERT_TRUE(clickEntry(titleOf(900)));
    ASSERT_TRUE(until([&] { return active(); }));
    EXPECT_TRUE(until([&] { return heard["LayoutUpdated"] > 0; })) << "the session's entries came";
    EXPECT_FALSE(menuTracked());
    ASSERT_FALSE(title().empty()) << "the countdown is shown";
    ASSERT_TRUE(until([&] { return py("panel_property('XAyatanaLabel')") == "OK " + quoted(title()); }));
    const std::string before = title();
    advance(61);
    ASSERT_NE(title(), before);
    EXPECT_TRUE(until([&] { return py("panel_property('XAyatanaLabel')") == "OK " + quoted(title()); }))
        << py("panel_property('XAyatanaLabel')") << " while the title is " << title();
    EXPECT_EQ(py("panel_property('ToolTip')[3]"), "OK " + literal(app().status().statusItem->button()->toolTip()));
    EXPECT_TRUE(until([&] { return heard["XAyatanaNewLabel"] >= 2; })) << "each new label is announced";

    // The session's End button came with it; it ends it.
    ASSERT_TRUE(clickEntry(app().status().endCurrentSessionButton->title()));
    EXPECT_TRUE(until([&] { return !active(); }));
    EXPECT_TRUE(until([&] { return py("panel_entry(" + quoted(titleOf(900)) + ") is not None") == "OK True"; }));
}

// The ink is the panel's, not the application's style: a dark panel beside
// light windows (the shell's top bar, Breeze Twilight) gets a light icon,
// and a panel that changes its look gets the icon drawn anew.
TEST_F(PanelStatusItemTest, TheIconsInkFollowsThePanelsLookNotTheApplicationsStyle) {
    sim().application->setSystemAppearance(ui::Appearance::Dark);
    panelLook = ui::Appearance::Light;
    ui::announceInterfaceChange();
    EXPECT_TRUE(until([&] {
        const std::string ink = py("panel_ink(22)");
        return ink.starts_with("OK ") && std::stoi(ink.substr(3)) < 0x40;
    })) << py("panel_ink(22)");
    sim().application->setSystemAppearance(ui::Appearance::Light);
    panelLook = ui::Appearance::Dark;
    ui::announceInterfaceChange();
    EXPECT_TRUE(until([&] {
        const std::string ink = py("panel_ink(22)");
        return ink.starts_with("OK ") && std::stoi(ink.substr(3)) > 0xc0;
    })) << py("panel_ink(22)");
}

TEST_F(PanelStatusItemTest, AToggleOfTheMenuChangesThePreferenceAndShowsItsNewState) {
    const auto& box = app().cursorMover().controls.quickToggle;
    const int stateBefore = box->state();
    // Its title tells the delay as the menu opens.
    ASSERT_TRUE(openInPanel());
    const std::string title = box->title();
    const std::string entry = "panel_entry(" + quoted(title) + ")[1]";
    ASSERT_TRUE(until([&] { return py(entry + "['toggle-type']") == "OK 'checkmark'"; }));
    EXPECT_EQ(py(entry + "['toggle-state']"), "OK " + std::to_string(stateBefore));

    ASSERT_TRUE(clickInPanel(title));
    ASSERT_TRUE(until([&] { return box->state() != stateBefore; }));
    EXPECT_EQ(app().cursorMover().controls.moves->state(), box->state()) << "the preference follows the quick toggle";
    EXPECT_TRUE(until([&] { return py(entry + "['toggle-state']") == "OK " + std::to_string(box->state()); }));
    EXPECT_GT(heard["ItemsPropertiesUpdated"], 0);
    EXPECT_TRUE(until([&] { return !menuTracked(); }));
}

// A panel shows the menu it was last sent, and may open it without asking
// for it again: a quick preference the program changes (a permission the
// desktop refused, a script, a reset) is ticked or not at once, as read over
// the menu protocol, without the menu opening.
TEST_F(PanelStatusItemTest, EachQuickPreferencesTickFollowsItsSettingWithoutTheMenuOpening) {
    StatusMenu& status = app().status();
    const struct {
        const char* name;
        const platform::Ref<ui::Button>& box;
        platform::Setting<bool>& setting;
    } preferences[] = {
        {"display sleep", status.qp_AllwDsplySlp, app().general().allowDisplaySleep},
        {"closed-display sleep", status.qp_AllwSysSlpClsdDsply, app().closedDisplay().allowSleep},
        {"screen saver", status.qp_AllwScrnSvr, app().screenSaver().allowed},
        {"low battery", app().lowBattery().controls.quickToggle, app().lowBattery().endOnLowBattery},
        {"screen lock", app().screenLock().controls.quickPreference, app().screenLock().afterInactivity},
        {"cursor mover", app().cursorMover().controls.quickToggle, app().cursorMover().moves},
        {"time in the bar", status.qp_ShwSssnTmRmng, status.showTime},
        {"Triggers", status.qp_EnblTrggs, app().triggers().enabled},
        {"drives", app().rizorAvude().quickPreferenceBox, app().rizorAvude().enabled},
    };
    int shown = 0;
    for (const auto& p : preferences) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.box);
        if (p.box->isHiddenOrHasHiddenAncestor()) continue;  // not offered on this machine
        ++shown;
        const std::string entry = "panel_entry(" + quoted(p.box->title()) + ")[1]['toggle-state']";
        for (const bool on : {!p.setting.get(), p.setting.get()}) {
            p.setting.set(on);
            EXPECT_TRUE(until([&] { return py(entry) == (on ? "OK 1" : "OK 0"); })) << py(entry);
        }
    }
    EXPECT_GE(shown, 7);
    EXPECT_FALSE(menuTracked()) << "the menu never opened";
}

// The person's path on a desktop that asks its own question: the mover is
// ticked in the panel's menu, the desktop's no comes later; the entry is
// unticked at once, with the one alert.
TEST_F(PanelStatusItemTest, ADesktopsLaterNoUnticksTheMoversEntryAtOnce) {
    CursorMover& mover = app().cursorMover();
    mover.moves.set(false);
    ASSERT_TRUE(openInPanel());
    const std::string title = mover.controls.quickToggle->title();
    const std::string entry = "panel_entry(" + quoted(title) + ")[1]['toggle-state']";
    ASSERT_TRUE(clickInPanel(title));
    ASSERT_TRUE(until([&] { return mover.moves.get() && !menuTracked(); }));
    ASSERT_TRUE(until([&] { return py(entry) == "OK 1"; }));
    const std::size_t alertsBefore = user().alertsShown().size();

    sim().system().pointer->withdraw();
    EXPECT_FALSE(mover.moves.get());
    EXPECT_TRUE(until([&] { return py(entry) == "OK 0"; })) << py(entry);
    EXPECT_FALSE(menuTracked());
    EXPECT_EQ(user().alertsShown().size(), alertsBefore + 1);
}

TEST_F(PanelStatusItemTest, ClicksOnTheItemTakeTheStatusItemsPath) {
    // The default click opens the menu. A panel that clicks anyway (GNOME
    // Shell's on a double click) is answered without an error, and Korvane
    // draws the menu itself.
    app().general().statusItemClick.set(StatusItemClickOpensMenu);
    EXPECT_EQ(clickAndWait("Activate"), "OK ('OK', None)");
    EXPECT_TRUE(menuDrawnByKorvane());
    advance(PanelStatusItem::kUnannouncedMenuLimit + 1);
    EXPECT_TRUE(menuDrawnByKorvane()) << "no panel's menu to close";
    sim().application->menuTracking().close();
    EXPECT_FALSE(active());
    // The alternate click starts a session, and ends it.
    EXPECT_EQ(clickAndWait("ContextMenu"), "OK ('OK', None)");
    EXPECT_TRUE(until([&] { return active(); }));
    EXPECT_EQ(clickAndWait("SecondaryActivate"), "OK ('OK', None)");
    EXPECT_TRUE(until([&] { return !active(); }));
}

// One click gesture, one menu. The shell's extension opens the menu itself on
// a first click and sends a click for the second of a double click, with its
// menu still shown or just closed by that second click: no menu of Korvane's
// follows. A click of its own is a gesture of its own, and opens the menu.
TEST_F(PanelStatusItemTest, TheSecondClickOfADoubleClickOpensNoMenuAfterThePanels) {
    app().general().statusItemClick.set(StatusItemClickOpensMenu);
    const struct {
        const char* gesture;
        bool panelClosesItsMenu;
    } gestures[] = {{"the panel's menu stays", false}, {"the panel closed its menu", true}};
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.gesture);
        ASSERT_TRUE(openInPanel());
        if (g.panelClosesItsMenu) {
            ASSERT_EQ(py("panel_event(0, 'closed')"), "OK None");
        }
        EXPECT_EQ(clickAndWait("Activate"), "OK ('OK', None)");
        for (int pass = 0; pass < 25; ++pass) {
            advance(0.02);
            ASSERT_FALSE(menuDrawnByKorvane()) << "a menu of Korvane's own at " << pass;
        }
        EXPECT_EQ(menuTracked(), !g.panelClosesItsMenu) << "the panel's menu, as the panel shows it";
        if (!g.panelClosesItsMenu) {
            ASSERT_EQ(py("panel_event(0, 'closed')"), "OK None");
        }
        ASSERT_TRUE(until([&] { return !menuTracked(); }));
        advance(1.0);
    }
    EXPECT_EQ(clickAndWait("Activate"), "OK ('OK', None)");
    EXPECT_TRUE(menuDrawnByKorvane());
    sim().application->menuTracking().close();
    EXPECT_FALSE(active());
}

// A panel opens the menu itself on a plain click when the item says it is a
// menu; a panel that calls Activate anyway gets what the click setting says.
TEST_F(PanelStatusItemTest, ItemIsMenuFollowsTheClickSettingAndActivateDoesWhatItSays) {
    const struct {
        int64_t setting;
        bool itemIsMenu;
    } cases[] = {{StatusItemAlternateClickOpensMenu, false}, {StatusItemClickOpensMenu, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const int changesBefore = heard["PropertiesChanged"];
        ASSERT_TRUE(user().choose(*app().general().controls.statusItemClick, c.setting));
        const std::string expected = c.itemIsMenu ? "OK True" : "OK False";
        EXPECT_TRUE(until([&] { return py("panel_property('ItemIsMenu')") == expected; }));
        if (c.itemIsMenu) {
            // The click took the menu's path: the menu opened, drawn by Korvane.
            EXPECT_EQ(clickAndWait("Activate"), "OK ('OK', None)");
            EXPECT_TRUE(menuDrawnByKorvane());
            sim().application->menuTracking().close();
            EXPECT_FALSE(active());
        } else {
            EXPECT_EQ(clickAndWait("Activate"), "OK ('OK', None)");
            EXPECT_TRUE(until([&] { return active(); }));
            EXPECT_EQ(clickAndWait("Activate"), "OK ('OK', None)");
            EXPECT_TRUE(until([&] { return !active(); }));
        }
        EXPECT_TRUE(until([&] { return heard["PropertiesChanged"] > changesBefore; })) << "the panel hears of it";
    }
}

// The countdown's tick runs while the menu is tracked; whatever it changes
// reaches a panel that shows the menu, as does the item's label and tooltip.
// Each second the open menu's panel hears only the details entry's new text
// and the label; the tooltip, which cannot show over the menu, waits for the
// menu to close.
TEST_F(PanelStatusItemTest, WhileThePanelShowsTheMenuItsTextsAndTheLabelFollowEachSecondAndTheTooltipWaits) {
    app().status().showTime.set(true);
    app().status().showSeconds.set(true);
    ASSERT_TRUE(clickEntry(titleOf(900)));
    ASSERT_TRUE(until([&] { return active(); }));
    ASSERT_TRUE(openInPanel());
    ASSERT_TRUE(until([&] {
        return py("panel_entry(" + literal(detailsTimeLine(*app().status().currentSessionMI_Title)) + ") is not None") ==
               "OK True";
    }));
    const std::string tooltipBefore = py("panel_property('ToolTip')[3]");
    ASSERT_TRUE(heardAllSent());
    const int tooltips = heard["NewToolTip"];
    const int layouts = heard["LayoutUpdated"];
    const int updates = heard["ItemsPropertiesUpdated"];
    for (int second = 0; second < 3; ++second) {
        SCOPED_TRACE(second);
        const int entryUpdates = heard["ItemsPropertiesUpdated"];
        app().sessions().checkSessionTime();
        const std::string details = app().status().currentSessionMI_Title->stringValue();
        EXPECT_TRUE(until([&] { return heard["ItemsPropertiesUpdated"] > entryUpdates; }));
        EXPECT_TRUE(until([&] {
            return py("panel_entry(" + literal(detailsTimeLine(*app().status().currentSessionMI_Title)) +
                      ") is not None") == "OK True";
        })) << details;
        EXPECT_TRUE(until([&] { return py("panel_property('XAyatanaLabel')") == "OK " + quoted(title()); }));
    }
    EXPECT_TRUE(menuTracked());
    ASSERT_TRUE(heardAllSent());
    EXPECT_EQ(heard["LayoutUpdated"], layouts) << "the layout was sent again";
    EXPECT_EQ(heard["ItemsPropertiesUpdated"], updates + 3) << "one change of the entries a second";
    EXPECT_EQ(heard["NewToolTip"], tooltips) << "a tooltip changed over the open menu";
    EXPECT_EQ(py("panel_property('ToolTip')[3]"), tooltipBefore);

    // Closed, the panel hears the tooltip the item has now.
    ASSERT_EQ(py("panel_event(0, 'closed')"), "OK None");
    ASSERT_TRUE(until([&] { return !menuTracked(); }));
    const std::string tooltipNow = literal(app().status().statusItem->button()->toolTip());
    EXPECT_NE(tooltipNow.find("Session ends at"), std::string::npos) << tooltipNow;
    EXPECT_TRUE(until([&] { return py("panel_property('ToolTip')[3] == " + tooltipNow) == "OK True"; }))
        << tooltipNow << " / " << py("panel_property('ToolTip')[3]");
}

// "Until 02:46" started at 02:45:30: the panel's menu counts to that end and
// shows it, from the start (read by a panel that shows the menu it holds) on.
TEST_F(PanelStatusItemTest, AnUntilATimeSessionsMenuLineCountsToItsEndAndShowsThatEnd) {
    setTime(1, 2, 45);
    advance(30.0);
    auto& custom = app().customDuration();
    custom.typeSelector->setSelectedSegment(1);
    custom.timePicker->setDateValue(now() + 30.0);
    app().sessions().startOtherTimedSession(&app());
    ASSERT_TRUE(active());
    const std::string remaining =
        "[p['label'] for _, _, p in panel_layout() if 'remaining' in p.get('label', '')]";
    std::string shown;
    EXPECT_TRUE(until([&] { return (shown = py(remaining)).find("30s remaining (2:46 AM)") != std::string::npos; }, 0.0))
        << shown;
    ASSERT_TRUE(openInPanel());
    advance(10.0);
    EXPECT_TRUE(until([&] { return (shown = py(remaining)).find("20s remaining (2:46 AM)") != std::string::npos; }, 0.0))
        << shown;
}

// What the item shows reaches the panel on the loop pass after it changed,
// with no time passing; the item keeps no timer of its own running.
TEST_F(PanelStatusItemTest, AChangeReachesThePanelOnTheNextLoopPassAndNoTimerRuns) {
    const auto& items = sim().application->statusBar().items();
    ASSERT_FALSE(items.empty());
    items.front()->button()->setTitle("12:34");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < end) {
        sim().runLoop->runUntilIdle();
        shown = py("panel_property('XAyatanaLabel')") == "OK '12:34'";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(shown) << py("panel_property('XAyatanaLabel')");
    const size_t timers = sim().runLoop->timerCount();
    panel.reset();
    EXPECT_EQ(sim().runLoop->timerCount(), timers) << "the item held a timer";
}

// A view of a window that changes each second (the About window's count) is
// none of the item's: neither the item nor its menu is read again for it,
// while the item's own button, its menu and the application's changes are.
TEST_F(PanelStatusItemTest, AWindowsViewChangingLeavesTheItemAndItsMenuUnread) {
    const auto counting = std::make_shared<ui::TextField>("0 seconds");
    sim().runLoop->runUntilIdle();
    const int reads = panelLookReads;
    for (int second = 1; second <= 3; ++second) {
        counting->setStringValue(std::to_string(second) + " seconds");
        sim().runLoop->runUntilIdle();
    }
    EXPECT_EQ(panelLookReads, reads) << "the item was read again for a view of a window";

    const std::vector<std::pair<std::string, std::function<void()>>> theirs{
        {"the item's button", [&] { app().status().statusItem->button()->setTitle("12:34"); }},
        {"an entry of its menu",
         [&] {
             const auto& items = app().status().statusMenu->items();
             const auto shown = std::find_if(items.begin(), items.end(), [](const auto& item) {
                 return !item->isHidden() && !item->isSeparatorItem() && !item->title().empty();
             });
             ASSERT_NE(shown, items.end());
             (*shown)->setTitle("Changed");
         }},
        {"the application", [] { ui::announceInterfaceChange(); }},
    };
    for (const auto& [what, change] : theirs) {
        const int before = panelLookReads;
        change();
        sim().runLoop->runUntilIdle();
        EXPECT_GT(panelLookReads, before) << what;
    }
    EXPECT_TRUE(until([&] { return py("panel_property('XAyatanaLabel')") == "OK '12:34'"; }));
}

TEST_F(PanelStatusItemTest, TheMenuIsTrackedWhileThePanelShowsIt) {
    EXPECT_EQ(callAndWait("DBUSMENU, '/MenuBar', 'AboutToShow', 0").substr(0, 3), "OK ");
    EXPECT_TRUE(menuTracked());
    EXPECT_EQ(sim().runLoop->currentMode(), platform::RunLoopMode::EventTracking);
    ASSERT_EQ(py("panel_event(0, 'opened')"), "OK None");
    advance(PanelStatusItem::kUnshownMenuLimit + 1);
    EXPECT_TRUE(menuTracked()) << "open for as long as the panel shows it";
    ASSERT_EQ(py("panel_event(0, 'closed')"), "OK None");
    EXPECT_TRUE(until([&] { return !menuTracked(); }));
    EXPECT_EQ(sim().runLoop->currentMode(), platform::RunLoopMode::Default);

    // A panel that asks but never shows the menu does not leave it tracked.
    EXPECT_EQ(callAndWait("DBUSMENU, '/MenuBar', 'AboutToShow', 0").substr(0, 3), "OK ");
    EXPECT_TRUE(menuTracked());
    advance(PanelStatusItem::kUnshownMenuLimit + 0.1);
    EXPECT_FALSE(menuTracked());

    // Unknown entries are refused.
    EXPECT_EQ(py("panel_event(100000, 'clicked')").substr(0, 3), "ERR");
}

// Sessions no menu started, by a script or a hotkey, reach the item's label
// and tooltip at once, with the time in the title or without, also while a
// panel had only asked for the menu as it builds it (the shell's extension
// does at registration): not only once a person opened and closed the menu.
TEST_F(PanelStatusItemTest, WhatTheItemShowsFollowsSessionsNoMenuStartedWhileThePanelOnlyAskedForIt) {
    const ui::Shortcut startKey = ui::Shortcut::forKey("s", ui::ModifierFlag::Command | ui::ModifierFlag::Option);
    const ui::Shortcut endKey = ui::Shortcut::forKey("e", ui::ModifierFlag::Command | ui::ModifierFlag::Option);
    ASSERT_TRUE(user().recordShortcut(*app().hotkeys().startRecorder, startKey));
    ASSERT_TRUE(user().recordShortcut(*app().hotkeys().endRecorder, endKey));
    const auto script = [this](const char* command) {
        sim().scripting->perform(platform::system::ScriptCommand{command, std::nullopt});
    };
    struct Way {
        const char* name;
        std::function<void()> start;
        std::function<void()> end;
    };
    const Way ways[] = {
        {"script", [&] { script("start new session"); }, [&] { script("end session"); }},
        {"hotkey", [&] { user().pressHotkey(startKey); }, [&] { user().pressHotkey(endKey); }},
    };
    const auto panelShowsTheItem = [&] {
        const auto& button = *app().status().statusItem->button();
        return until([&] {
            return py("panel_property('ToolTip')[3]") == "OK " + literal(button.toolTip()) &&
                   py("panel_property('XAyatanaLabel')") == "OK " + quoted(button.title());
        });
    };
    for (const bool timeShown : {false, true}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + (timeShown ? ", time shown" : ", no time shown"));
            app().status().showTime.set(timeShown);
            EXPECT_EQ(callAndWait("DBUSMENU, '/MenuBar', 'AboutToShow', 0").substr(0, 3), "OK ");
            way.start();
            ASSERT_TRUE(until([&] { return active(); }));
            EXPECT_EQ(app().status().statusItem->button()->toolTip(), "No end time");
            EXPECT_TRUE(panelShowsTheItem()) << py("panel_property('ToolTip')");
            way.end();
            ASSERT_TRUE(until([&] { return !active(); }));
            EXPECT_EQ(app().status().statusItem->button()->toolTip(), "");
            EXPECT_TRUE(panelShowsTheItem()) << py("panel_property('ToolTip')");
            advance(PanelStatusItem::kUnannouncedMenuLimit);
        }
    }
}

// A panel draws the menu it holds as it asks for it (Xfce's tray): the
// drives kept awake are in the layout before the first opening, which then
// grows nothing. A menu that grew while drawn opened scrolled, a blank band
// on top and the last entries out of reach.
TEST_F(PanelStatusItemTest, TheDrivesKeptAwakeAreInTheMenuBeforeItOpens) {
    const std::string drivesEntry =
        "any(p.get('label', '').startswith('Drives kept awake') for _, _, p in panel_layout())";
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "not enabled");
        app().rizorAvude().enabled.set(enabled);
        app().rizorAvude().showInMenu.set(true);
        EXPECT_TRUE(until([&] { return py(drivesEntry) == "OK True"; })) << py("panel_layout()");
        // The layout answers with the entry before the announcement of the
        // change is heard: the count is taken once everything sent has come.
        ASSERT_TRUE(heardAllSent());
        const int layouts = heard["LayoutUpdated"];
        EXPECT_EQ(callAndWait("DBUSMENU, '/MenuBar', 'AboutToShow', 0").substr(0, 3), "OK ");
        advance(PanelStatusItem::kUnshownMenuLimit + 0.1);
        EXPECT_EQ(heard["LayoutUpdated"], layouts) << "the menu grew as it opened";

        app().rizorAvude().showInMenu.set(false);
        EXPECT_TRUE(until([&] { return py(drivesEntry) == "OK False"; }));
    }
}

// A panel that only asks for the menu (AboutToShowGroup) and never says it
// opened or closed it: the menu counts as shown for a while, and what changes
// meanwhile reaches the panel.
TEST_F(PanelStatusItemTest, APanelThatNeverSaysItOpenedTheMenuStillHearsItsChanges) {
    start(900);
    ASSERT_TRUE(active());
    // The ticks come from the test alone, one at a time.
    app().sessions().sessionTimer->invalidate();
    EXPECT_EQ(callAndWait("DBUSMENU, '/MenuBar', 'AboutToShowGroup', dbus.Array([0], signature='i')"),
              "OK ('OK', [[], []])");
    ASSERT_TRUE(until([&] { return menuTracked(); }));
    advance(PanelStatusItem::kUnshownMenuLimit + 0.1);
    ASSERT_TRUE(menuTracked());
    for (int second = 0; second < 3; ++second) {
        app().sessions().sessionTimer->invalidate();
        sim().virtualClock().advanceTo(sim().virtualClock().now() + 1.0);
        app().sessions().checkSessionTime();
        EXPECT_TRUE(until([&] {
            return py("panel_entry(" + literal(detailsTimeLine(*app().status().currentSessionMI_Title)) +
                      ") is not None") == "OK True";
        })) << second;
    }
    advance(PanelStatusItem::kUnannouncedMenuLimit);
    EXPECT_FALSE(menuTracked()) << "not for ever";
}

// A panel that asks for the menu with its first reading of the layout, as
// the item registers (the shell's extension does; a panel may ask as a group
// with the submenus), shows nothing: the menu is not tracked, so the run loop
// stays in its default mode and the panel hears no countdown of a menu it
// does not show. The same panel's later request is an opening, as before.
TEST_F(PanelStatusItemTest, AMenuAskedForWithThePanelsFirstReadingIsNoMenuOpened) {
    app().status().showTime.set(true);
    start(3600);
    ASSERT_TRUE(active());
    for (const char* request : {"AboutToShow", "AboutToShowGroup"}) {
        SCOPED_TRACE(request);
        ASSERT_EQ(py("start_host('preloading', " + quoted(request) + ")"), "OK None");
        ASSERT_TRUE(until([&] { return py("hosts['preloading'].readied") == "OK 1"; }, 0.0));
        EXPECT_FALSE(menuTracked());
        EXPECT_EQ(sim().runLoop->currentMode(), platform::RunLoopMode::Default);
        ASSERT_TRUE(heardAllSent());
        const int updates = heard["ItemsPropertiesUpdated"] + heard["LayoutUpdated"];
        advance(10.0);
        ASSERT_TRUE(heardAllSent());
        EXPECT_EQ(heard["ItemsPropertiesUpdated"] + heard["LayoutUpdated"], updates)
            << "the panel heard the countdown of a menu it does not show";

        ASSERT_EQ(py("hosts['preloading'].ask()"), "OK None");
        EXPECT_TRUE(until([&] { return menuTracked(); }, 0.0)) << "the panel's later request opened nothing";
        advance(PanelStatusItem::kUnannouncedMenuLimit + 1.0);
        ASSERT_FALSE(menuTracked());

        // The watcher forgets the item and it registers again (the shell
        // switches its extension off and on at each screen lock): the same
        // panel reads it and readies it anew.
        ASSERT_EQ(py("panel_forget_items()"), "OK None");
        ASSERT_EQ(py("panel_host_appears()"), "OK None");
        ASSERT_TRUE(until([&] { return py("hosts['preloading'].readied") == "OK 2"; }, 0.0));
        EXPECT_FALSE(menuTracked()) << "the readying after a new registration opened the menu";
    }
}

// A panel that never says when its menu opens or closes, on X11: the menu
// window it shows the menu in does (override-redirect, typed as a menu).
class PanelMenuWindowTest : public PanelStatusItemTest {
protected:
    std::unique_ptr<MenuWindowWatch> menuWindows() override {
        return display.ready() ? std::make_unique<MenuWindowWatch>(display.name(), *sim().runLoop) : nullptr;
    }
    void TearDown() override {
        if (x != nullptr) xcb_disconnect(x);
        PanelStatusItemTest::TearDown();
    }
    // The panel's menu window, made unmapped; a tooltip window beside it; a
    // window of the desktop's own without a type (a compositing shell keeps
    // such windows up all along).
    void makeWindows() {
        x = xcb_connect(display.name().c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(x), 0);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
        const auto atom = [&](const char* name) {
            auto* reply = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(strlen(name)), name),
                                                nullptr);
            const xcb_atom_t found = reply->atom;
            free(reply);
            return found;
        };
        const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE");
        for (auto [window, kind] : {std::pair{&menuWindow, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
                                    std::pair{&tooltipWindow, "_NET_WM_WINDOW_TYPE_TOOLTIP"},
                                    std::pair{&desktopWindow, static_cast<const char*>(nullptr)}}) {
            *window = xcb_generate_id(x);
            const uint32_t overrideRedirect = 1;
            xcb_create_window(x, XCB_COPY_FROM_PARENT, *window, screen->root, 10, 10, 120, 200, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT,
                              &overrideRedirect);
            if (kind == nullptr) continue;
            const xcb_atom_t typed = atom(kind);
            xcb_change_property(x, XCB_PROP_MODE_REPLACE, *window, type, XCB_ATOM_ATOM, 32, 1, &typed);
        }
        sync();
    }
    void map(xcb_window_t window, bool mapped) {
        if (mapped) {
            xcb_map_window(x, window);
        } else {
            xcb_unmap_window(x, window);
        }
        sync();
    }
    // The display has done what was asked, and the main loop has read what it told.
    void sync() {
        free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
        for (int pass = 0; pass < 20; ++pass) {
            sim().runLoop->runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    bool detailsInPanel() {
        return py("panel_entry(" + literal(detailsTimeLine(*app().status().currentSessionMI_Title)) + ") is not None") ==
               "OK True";
    }

    XvfbDisplay display;
    xcb_connection_t* x = nullptr;
    xcb_window_t menuWindow = XCB_NONE;
    xcb_window_t tooltipWindow = XCB_NONE;
    xcb_window_t desktopWindow = XCB_NONE;
};

// The desktop's own untyped window, up before the panel asks for the menu
// as it builds it (the shell's extension does at registration), is no menu
// shown: a session a script starts meanwhile has its tooltip in the panel.
TEST_F(PanelMenuWindowTest, ADesktopsOwnWindowUpAllAlongIsNoMenuShown) {
    ASSERT_TRUE(display.ready());
    makeWindows();
    map(desktopWindow, true);
    EXPECT_EQ(callAndWait("DBUSMENU, '/MenuBar', 'AboutToShow', 0").substr(0, 3), "OK ");
    sim().scripting->perform(platform::system::ScriptCommand{"start new session", std::nullopt});
    ASSERT_TRUE(until([&] { return active(); }));
    EXPECT_TRUE(until([&] { return py("panel_property('ToolTip')[3]") == "OK 'No end time'"; }))
        << py("panel_property('ToolTip')");
    advance(PanelStatusItem::kUnannouncedMenuLimit + 1.0);
    EXPECT_FALSE(menuTracked()) << "the menu passed for shown while the desktop's window is up";
}

TEST_F(PanelMenuWindowTest, TheMenuCountsAsShownWhileItsWindowIsMappedAndClosesWhenItGoes) {
    ASSERT_TRUE(display.ready());
    makeWindows();
    start(3600);
    ASSERT_TRUE(active());
    const std::string askForMenu = "DBUSMENU, '/MenuBar', 'AboutToShowGroup', dbus.Array([0], signature='i')";

    // The window is up before the panel asks; a tooltip shown meanwhile is no menu.
    map(menuWindow, true);
    map(tooltipWindow, true);
    EXPECT_EQ(callAndWait(askForMenu).substr(0, 3), "OK ");
    ASSERT_TRUE(menuTracked());
    map(tooltipWindow, false);
    // Past the limit for menus never seen, the count goes on each second.
    for (int minute = 0; minute < 3; ++minute) {
        advance(60.0);
        EXPECT_TRUE(menuTracked()) << minute;
        EXPECT_TRUE(until([&] { return detailsInPanel(); })) << minute;
    }
    // Unmapped, the menu closes within a second and hears nothing after.
    const platform::Date unmapped = sim().virtualClock().now();
    map(menuWindow, false);
    EXPECT_TRUE(until([&] { return !menuTracked(); }, 0.05));
    EXPECT_LE(sim().virtualClock().now() - unmapped, 1.0);
    ASSERT_TRUE(heardAllSent());
    const int updates = heard["ItemsPropertiesUpdated"] + heard["LayoutUpdated"];
    const std::string details = app().status().currentSessionMI_Title->stringValue();
    advance(5.0);
    sync();
    ASSERT_TRUE(heardAllSent());
    EXPECT_EQ(heard["ItemsPropertiesUpdated"] + heard["LayoutUpdated"], updates);
    EXPECT_EQ(app().status().currentSessionMI_Title->stringValue(), details)
        << "the details were refreshed after closing";

    // The panel asks first and maps its window after.
    EXPECT_EQ(callAndWait(askForMenu).substr(0, 3), "OK ");
    map(menuWindow, true);
    advance(PanelStatusItem::kUnannouncedMenuLimit + 1.0);
    EXPECT_TRUE(menuTracked());
    map(menuWindow, false);
    EXPECT_TRUE(until([&] { return !menuTracked(); }, 0.05));
}

// A panel that readies the menu when the item registers and never shows it,
// on a desktop whose window manager keeps untyped windows of its own mapped
// for good (override-redirect: GNOME's 1x1 focus window off the screen, its
// guard window over the whole screen): the readying opens nothing, nor do
// those windows open the menu later, and the item wakes for nothing between
// two changes of the minute.
TEST_F(PanelMenuWindowTest, AMenuReadiedAtRegistrationStaysClosedBesideTheWindowManagersOwnWindows) {
    ASSERT_TRUE(display.ready());
    makeWindows();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const struct {
        int16_t x, y;
        uint16_t width, height;
    } windowManagers[] = {{-100, -100, 1, 1}, {0, 0, screen->width_in_pixels, screen->height_in_pixels}};
    for (const auto& at : windowManagers) {
        const xcb_window_t window = xcb_generate_id(x);
        const uint32_t overrideRedirect = 1;
        xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screen->root, at.x, at.y, at.width, at.height, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                          &overrideRedirect);
        map(window, true);
    }
    app().status().showTime.set(true);
    start(3600);
    ASSERT_TRUE(active());

    ASSERT_EQ(py("start_host('preloading')"), "OK None");
    ASSERT_TRUE(until([&] { return py("hosts['preloading'].readied") == "OK 1"; }));
    EXPECT_FALSE(menuTracked()) << "a menu readied is no menu shown";
    EXPECT_FALSE(panel->reportedClickPoint()) << "the readying was taken for a click at the pointer";
    advance(PanelStatusItem::kUnannouncedMenuLimit + 1.0);
    sync();
    ASSERT_FALSE(menuTracked()) << "the window manager's window was taken for the menu";

    // Just past a change of the minute, then up to the next one.
    const std::string minute = title();
    ASSERT_TRUE(until([&] { return title() != minute; }, 0.25));
    sync();
    ASSERT_TRUE(heardAllSent());
    const int signals = heard["ItemsPropertiesUpdated"] + heard["LayoutUpdated"] + heard["XAyatanaNewLabel"] +
                        heard["NewToolTip"] + heard["PropertiesChanged"];
    const std::string shown = title();
    EXPECT_EQ(advanceCountingWakeUps(58.0), 0u);
    sync();
    ASSERT_TRUE(heardAllSent());
    EXPECT_EQ(title(), shown);
    EXPECT_EQ(heard["ItemsPropertiesUpdated"] + heard["LayoutUpdated"] + heard["XAyatanaNewLabel"] +
                  heard["NewToolTip"] + heard["PropertiesChanged"],
              signals);
}

// A panel that draws no label (the mocked watcher runs in no program known
// to draw one): the countdown is drawn into the item's picture, a square as
// large as the panel's slot, its letters filling most of it, and changes
// with the minutes; no label is sent.
class PanelPictureTitleTest : public PanelStatusItemTest {
protected:
    std::optional<PanelTitle> panelTitle() override { return std::nullopt; }
};

TEST_F(PanelPictureTitleTest, TheCountdownIsDrawnLargeIntoASquarePictureAndNoLabelIsSent) {
    app().status().showTime.set(true);
    const std::string plain = py("panel_letters(22)");
    start(900);
    ASSERT_TRUE(active());
    ASSERT_FALSE(title().empty());
    std::string letters;
    ASSERT_TRUE(until([&] { return (letters = py("panel_letters(22)")) != plain; })) << plain;
    for (const int side : {16, 22, 24, 32, 44, 48, 64}) {
        SCOPED_TRACE(side);
        const std::string shown = py("panel_letters(" + std::to_string(side) + ")");
        int width = 0, height = 0, across = 0, up = 0;
        ASSERT_EQ(std::sscanf(shown.c_str(), "OK (%d, %d, %d, %d)", &width, &height, &across, &up), 4) << shown;
        EXPECT_EQ(width, side);
        EXPECT_EQ(height, side);
        // Two digits across most of the square, half its height at least.
        EXPECT_GE(across, side * 6 / 10) << shown;
        EXPECT_GE(up, side / 2) << shown;
    }
    EXPECT_EQ(py("panel_property('XAyatanaLabel')"), "OK ''");
    advance(61);
    EXPECT_TRUE(until([&] { return py("panel_letters(22)") != letters; })) << "the minutes changed: " << title();
    EXPECT_EQ(py("panel_property('XAyatanaLabel')"), "OK ''");
}

// The Appearance pane's seconds and format reach the picture: a person ticks
// "Show seconds" and the drawn countdown counts minutes and seconds at once,
// and the units format writes its unit letters.
TEST_F(PanelPictureTitleTest, TheSecondsAndTheFormatChosenInAppearanceChangeTheDrawnCountdown) {
    EXPECT_TRUE(app().status().panelDrawsTitleInPicture()) << "the Appearance pane says the time is drawn into the icon";
    ASSERT_FALSE(app().status().showTime.get());
    ASSERT_TRUE(user().click(*app().status().pAppr_ShowTimeBar));
    start(900);
    ASSERT_TRUE(active());
    advance(30);
    ASSERT_EQ(app().status().compactTitle(), "14");
    std::string minutes;
    ASSERT_TRUE(until([&] { return (minutes = py("panel_letters(22)")) != "OK None"; }));
    ASSERT_TRUE(user().click(*app().status().pAppr_StatusTitleInclSecs));
    EXPECT_EQ(app().status().compactTitle().substr(0, 3), "14:");
    EXPECT_TRUE(until([&] { return py("panel_letters(22)") != minutes; })) << "the seconds are drawn";
    const std::string withSeconds = py("panel_letters(22)");
    ASSERT_TRUE(user().choose(*app().status().pAppr_StatusTitleFormat, 1));
    EXPECT_EQ(app().status().compactTitle().substr(0, 3), "14m");
    EXPECT_TRUE(until([&] { return py("panel_letters(22)") != withSeconds; })) << "the units are drawn";
}

// A panel that opens the item's menu itself says nowhere where the item was
// clicked: the pointer, on the item then, tells it.
TEST_F(PanelMenuWindowTest, APanelThatOpensTheMenuItselfHasItsItemPlacedAtThePointer) {
    ASSERT_TRUE(display.ready());
    makeWindows();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    xcb_warp_pointer(x, XCB_NONE, root, 0, 0, 0, 0, 700, 6);
    sync();
    EXPECT_FALSE(panel->reportedClickPoint());
    EXPECT_EQ(callAndWait("DBUSMENU, '/MenuBar', 'AboutToShowGroup', dbus.Array([0], signature='i')").substr(0, 3),
              "OK ");
    ASSERT_TRUE(until([&] { return panel->reportedClickPoint().has_value(); }));
    EXPECT_EQ(panel->reportedClickPoint()->x, 700);
    EXPECT_EQ(panel->reportedClickPoint()->y, 6);
    // A click the panel reports says it instead.
    clickAndWait("SecondaryActivate");
    EXPECT_EQ(panel->reportedClickPoint()->x, 10);
    EXPECT_EQ(panel->reportedClickPoint()->y, 10);
}

// A watcher that comes again (GNOME Shell switches its panel extension off and
// on at each screen lock) may take the item's first registration and still
// not list it; a panel may come to a watcher that forgot the item. The item is
// registered again until it is listed, a few times at most, and says so once.
TEST_F(PanelStatusItemTest, RegistersAgainUntilTheWatcherListsIt) {
    const std::string listed = "OK ['" + panel->busName() + "']";
    const auto registrations = [&] {
        return std::atoi(py("len(calls('sni-watcher', 'RegisterStatusNotifierItem'))").substr(3).c_str());
    };
    // A registration round takes several calls to a slow mock: it is given time.
    const auto eventually = [&](const std::function<bool()>& condition) {
        for (int tries = 0; tries < 6; ++tries) {
            if (until(condition, 0.1)) return true;
        }
        return false;
    };
    for (const char* watcher : {"sni-watcher", "sni-watcher-dropping"}) {
        SCOPED_TRACE(watcher);
        sim().log->clear();
        ASSERT_EQ(py("stop('sni-watcher')"), "OK True");
        ASSERT_EQ(py("start('" + std::string(watcher) + "')"), "OK None");
        EXPECT_TRUE(eventually([&] { return py("panel_listed()") == listed; })) << py("panel_listed()");
    }
    EXPECT_GE(registrations(), 2);
    EXPECT_TRUE(eventually([&] { return sim().log->contains("listed Korvane's icon only after it was registered"); }))
        << testing::PrintToString(sim().log->lines());

    // A panel comes while the watcher lists nothing.
    ASSERT_EQ(py("panel_forget_items()"), "OK None");
    ASSERT_EQ(py("panel_host_appears()"), "OK None");
    EXPECT_TRUE(eventually([&] { return py("panel_listed()") == listed; }));

    // A watcher that never lists it: the tries end, with one line.
    sim().log->clear();
    ASSERT_EQ(py("stop('sni-watcher')"), "OK True");
    ASSERT_EQ(py("start('sni-watcher-deaf')"), "OK None");
    EXPECT_TRUE(eventually([&] { return sim().log->contains("still does not list Korvane's icon"); }))
        << testing::PrintToString(sim().log->lines());
    const int made = registrations();
    EXPECT_LE(made, WatcherRegistration::kAttempts);
    advance(WatcherRegistration::kPause * 4);
    EXPECT_EQ(registrations(), made) << "the tries ended";
}

// Only the watcher's own comings and goings wake the item: every other client
// that connects to or leaves the bus sends it nothing.
TEST_F(PanelStatusItemTest, TheItemFollowsTheWatchersNameAlone) {
    const std::string rules = py("[r for r in match_rules(panel_owner()) if 'NameOwnerChanged' in r]");
    EXPECT_NE(rules.find("arg0='org.kde.StatusNotifierWatcher'"), std::string::npos) << rules;
    EXPECT_EQ(py("[r for r in match_rules(panel_owner()) if 'NameOwnerChanged' in r and 'arg0=' not in r]"),
              "OK []");
}

// A panel that reads a new layout with only "type" and "children-display"
// of the entries it knew (GNOME Shell's) shows the running session's
// checkboxes exactly while a session runs, each enabled and ticked as it is.
TEST_F(PanelStatusItemTest, APanelThatReadsANewLayoutInPartShowsTheSessionsCheckboxesOnlyDuringTheSession) {
    ASSERT_EQ(py("start_host('menu')"), "OK None");
    const auto& status = app().status();
    const std::vector<platform::Ref<ui::Button>> boxes{status.csMenu_AllowDispSleep, status.csMenu_AllowSS,
                                                       status.csMenu_AllowClsdDispSleep};
    const auto shown = [&](const ui::Button& box) { return py("hosts['menu'].entry(" + literal(box.title()) + ")"); };
    for (const bool session : {true, false, true}) {
        SCOPED_TRACE(session);
        if (session) {
            ASSERT_TRUE(clickEntry(titleOf(900)));
            ASSERT_TRUE(until([&] { return active(); }));
        } else {
            ASSERT_TRUE(clickEntry(status.endCurrentSessionButton->title()));
            ASSERT_TRUE(until([&] { return !active(); }));
        }
        for (const auto& box : boxes) {
            const std::string expected = "OK {'visible': " + std::string(session ? "True" : "False") +
                                         ", 'enabled': " + (box->isEnabled() ? "True" : "False") +
                                         ", 'toggle-state': " +
                                         std::to_string(box->state() == ui::ControlState::On ? 1 : 0) + "}";
            EXPECT_TRUE(until([&] { return shown(*box) == expected; })) << box->title() << ": " << shown(*box)
                                                                         << " for " << expected;
        }
    }
    EXPECT_EQ(py("hosts['menu'].failures"), "OK []");
}

// A panel draws an entry's label on one line (Plasma's shows the middle one
// of three): the session's header reaches it line by line, and no label of
// the menu holds a line break.
TEST_F(PanelStatusItemTest, EveryLineOfTheSessionsHeaderReachesThePanelAsAnEntry) {
    ASSERT_EQ(py("start_host('menu')"), "OK None");
    ASSERT_TRUE(clickEntry(titleOf(900)));
    ASSERT_TRUE(until([&] { return active(); }));
    const std::string label = "OK {'visible': True, 'enabled': False, 'toggle-state': 0}";
    for (const std::string line : {"Current session", "    Started by hand"}) {
        EXPECT_TRUE(until([&] { return py("hosts['menu'].entry(" + literal(line) + ")") == label; })) << line;
    }
    const std::string timeLine = "    " + app().status().sessionTimeRemainingText();
    EXPECT_EQ(py("hosts['menu'].entry(" + literal(timeLine) + ")"), label) << timeLine;
    EXPECT_EQ(py("[p['label'] for p in hosts['menu'].entries.values() if '\\n' in p.get('label', '')]"), "OK []");
    EXPECT_EQ(py("hosts['menu'].failures"), "OK []");
}

// The shell's extension opens a submenu inside the menu, below its row, with
// only the height the other rows leave: on the small screens people have,
// at text scale 1 and 1.25, every submenu still shows rows to choose from,
// and Quit stays on the screen, with or without a session.
class PanelInsideSubmenusTest : public PanelStatusItemTest {
protected:
    std::optional<bool> submenusInside() override { return true; }
};

TEST_F(PanelInsideSubmenusTest, EverySubmenuShowsRowsAndQuitStaysOnTheScreenDuringASession) {
    ASSERT_EQ(py("start_host('inside')"), "OK None");
    const std::string end = "hosts['inside'].shows(" + literal(app().status().endCurrentSessionButton->title()) + ")";
    for (const bool session : {false, true}) {
        SCOPED_TRACE(session);
        if (session) {
            ASSERT_TRUE(clickEntry(titleOf(900)));
            ASSERT_TRUE(until([&] { return active(); }));
        }
        ASSERT_TRUE(until([&] { return py(end) == (session ? "OK True" : "OK False"); }));
        for (const int screenHeight : {800, 768}) {
            for (const char* scale : {"1.0", "1.25"}) {
                EXPECT_EQ(py("hosts['inside'].cramped(" + std::to_string(screenHeight) + ", " + scale + ", 3)"), "OK []")
                    << screenHeight << " at text scale " << scale;
            }
        }
    }
    EXPECT_EQ(py("hosts['inside'].failures"), "OK []");
}

// A panel that reads whether a click opens the item's menu only when the
// item registers (Xfce's) sees each change of the click setting at once.
TEST_F(PanelStatusItemTest, APanelThatReadsItemIsMenuOnlyAtRegistrationSeesTheClickSettingChange) {
    ASSERT_EQ(py("start_host('registration')"), "OK None");
    ASSERT_TRUE(until([&] { return py("hosts['registration'].shown()") == "OK [True]"; }));
    const struct {
        int64_t setting;
        const char* shown;
    } cases[] = {{1, "OK [False]"},
                 {StatusItemAlternateClickOpensMenu, "OK [False]"},
                 {StatusItemClickOpensMenu, "OK [True]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        ASSERT_TRUE(user().choose(*app().general().controls.statusItemClick, c.setting));
        EXPECT_TRUE(until([&] { return py("hosts['registration'].shown()") == c.shown; }, 0.1))
            << py("hosts['registration'].shown()");
        EXPECT_TRUE(until([&] { return py("panel_listed()[-1]") == "OK '" + panel->busName() + "'"; }, 0.1));
    }
    EXPECT_EQ(py("hosts['registration'].failures"), "OK []");
    // The first press of a toggling click still acts on the item's new name.
    ASSERT_TRUE(user().choose(*app().general().controls.statusItemClick, 1));
    EXPECT_TRUE(until([&] { return py("hosts['registration'].shown()") == "OK [False]"; }, 0.1));
    EXPECT_EQ(clickAndWait("Activate"), "OK ('OK', None)");
    EXPECT_TRUE(until([&] { return active(); }));
}

// Starts the program on the desktop and waits until its item is in the panel.
void startInThePanel(ProgramOnDesktop& desktop, std::unique_ptr<RunningKorvane>& korvane) {
    ASSERT_TRUE(desktop.ready());
    korvane = desktop.start();
    ASSERT_TRUE(korvane->started());
    ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();
    ASSERT_EQ(desktop.buses.run("wait_for(panel_item) is not None"), "OK True") << korvane->log();
}

// The real program on a desktop: its item is in the panel, the panel's
// clicks start a session, and the menu's Quit item ends the program.
TEST(PanelProgramTest, KorvaneOnADesktopIsInThePanelAndQuitsFromItsMenu) {
    ProgramOnDesktop desktop({"logind", "screensaver", "sni-watcher"}, nullptr);
    auto& buses = desktop.buses;
    std::unique_ptr<RunningKorvane> korvane;
    ASSERT_NO_FATAL_FAILURE(startInThePanel(desktop, korvane));
    EXPECT_EQ(buses.run("len(panel_icon()) > 0 and all(opaque > 0 for _, _, _, opaque in panel_icon())"), "OK True");

    ASSERT_EQ(buses.run("panel_choose('Indefinitely')"), "OK True");
    EXPECT_EQ(buses.run("wait_for(lambda: korvane('session is active'))"), "OK True") << korvane->log();

    ASSERT_EQ(buses.run("panel_choose('Quit Korvane')"), "OK True");
    EXPECT_TRUE(korvane->waitForLog("Korvane has quit")) << korvane->log();
    const int status = korvane->stop(0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << korvane->log();
}

// The toolkit waits for the first window; the window then comes all the same.
TEST(PanelProgramTest, ThePreferencesWindowOpensFromThePanelMenuOnTheDisplay) {
    ProgramOnDesktop desktop({"logind", "screensaver", "sni-watcher"});
    auto& buses = desktop.buses;
    std::unique_ptr<RunningKorvane> korvane;
    ASSERT_NO_FATAL_FAILURE(startInThePanel(desktop, korvane));
    EXPECT_FALSE(desktop.showsWithin("Korvane Preferences", std::chrono::milliseconds(0)));

    ASSERT_EQ(buses.run("panel_choose('Preferences…')"), "OK True");
    EXPECT_TRUE(desktop.showsWithin("Korvane Preferences", std::chrono::seconds(10))) << korvane->log();
    EXPECT_EQ(korvane->log().find("No display to show windows on"), std::string::npos) << korvane->log();
    const int status = korvane->stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << korvane->log();
}

TEST(PanelProgramTest, KorvaneWithoutADisplayStaysHeadless) {
    DesktopBuses buses({"logind", "screensaver", "sni-watcher"});
    ASSERT_TRUE(buses.ready());
    TemporaryFolder home;
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    EXPECT_NE(korvane.log().find("running headless"), std::string::npos) << korvane.log();
    EXPECT_EQ(buses.run("panel_item()"), "OK None");
    const int status = korvane.stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
