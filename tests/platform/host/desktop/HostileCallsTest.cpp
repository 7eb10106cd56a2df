// Calls that any client of the session bus may send to what Korvane serves
// there (the status item, its menu, the scripting service, the reopen
// requests), with lists of sizes nobody expects, unknown entries and answers
// larger than a message may be: each is answered, and the real program runs
// on with its session, its bus and its item in the panel.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/platform/host/desktop/KorvaneCtl.h"
#include "tests/platform/host/desktop/ProgramOnDesktop.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

struct HostileCall {
    const char* what;
    std::string call;    // a line of the buses' Python
    std::string answer;  // what it prints
};

// Python for a list of n (id, event, data, time) events of unknown entries.
std::string unknownEvents(int n) {
    return "[(100000 + i, 'clicked', '', 0) for i in range(" + std::to_string(n) + ")]";
}
std::string unknownIds(int n) { return "list(range(100000, 100000 + " + std::to_string(n) + "))"; }

const std::vector<HostileCall>& hostileCalls() {
    static const std::vector<HostileCall> calls = {
        // The menu's event groups answer the ids they could not find, and only those.
        {"EventGroup, no events", "menu_call('EventGroup', 'a(isvu)', [])", "OK ('OK', [])"},
        {"EventGroup, one unknown", "menu_call('EventGroup', 'a(isvu)', " + unknownEvents(1) + ")",
         "OK ('OK', [100000])"},
        {"EventGroup, 10,000 unknown",
         "menu_call('EventGroup', 'a(isvu)', " + unknownEvents(10000) + ") == ('OK', " + unknownIds(10000) + ")",
         "OK True"},
        {"EventGroup, known and unknown, one unknown twice",
         "menu_call('EventGroup', 'a(isvu)', [(0, 'x-vendor', '', 0), (7777777, 'clicked', '', 0), "
         "(7777777, 'clicked', '', 0)])",
         "OK ('OK', [7777777])"},
        {"AboutToShowGroup, no ids", "menu_call('AboutToShowGroup', 'ai', [])", "OK ('OK', [[], []])"},
        {"AboutToShowGroup, one unknown", "menu_call('AboutToShowGroup', 'ai', [100000])",
         "OK ('OK', [[], [100000]])"},
        {"AboutToShowGroup, 10,000 unknown",
         "menu_call('AboutToShowGroup', 'ai', " + unknownIds(10000) + ") == ('OK', [[], " + unknownIds(10000) + "])",
         "OK True"},
        {"AboutToShowGroup, the menu 50,000 times", "menu_call('AboutToShowGroup', 'ai', [0] * 50000)",
         "OK ('OK', [[], []])"},
        // An answer larger than a message may be is refused; one that fits is given.
        {"GetGroupProperties, one entry 300,000 times", "menu_call('GetGroupProperties', 'aias', [1] * 300000, [])",
         "OK ('ERR', 'org.freedesktop.DBus.Error.LimitsExceeded')"},
        {"GetGroupProperties, one entry 10,000 times",
         "len(menu_call('GetGroupProperties', 'aias', [1] * 10000, ['label'])[1])", "OK 10000"},
        {"GetGroupProperties, no ids: every entry",
         "len(menu_call('GetGroupProperties', 'aias', [], [])[1]) == len(panel_layout())", "OK True"},
        {"GetGroupProperties, 10,000 unknown",
         "menu_call('GetGroupProperties', 'aias', " + unknownIds(10000) + ", [])", "OK ('OK', [])"},
        {"GetLayout, an unknown parent", "menu_call('GetLayout', 'iias', 100000, -1, [])",
         "OK ('ERR', 'org.freedesktop.DBus.Error.InvalidArgs')"},
        {"GetLayout, 10,000 property names",
         "menu_call('GetLayout', 'iias', 0, -1, ['x%d' % i for i in range(10000)])[0]", "OK 'OK'"},
        {"GetProperty, an unknown entry", "menu_call('GetProperty', 'is', 100000, 'label')",
         "OK ('ERR', 'org.freedesktop.DBus.Error.InvalidArgs')"},
        {"Event, an unknown entry", "menu_call('Event', 'isvu', 100000, 'clicked', '', 0)",
         "OK ('ERR', 'org.freedesktop.DBus.Error.InvalidArgs')"},
        {"AboutToShow, an unknown entry", "menu_call('AboutToShow', 'i', 100000)",
         "OK ('ERR', 'org.freedesktop.DBus.Error.InvalidArgs')"},
        // The item itself.
        {"Scroll, a long orientation",
         "call_korvane(panel_item(), '/StatusNotifierItem', SNI_ITEM, 'Scroll', 'is', (1, 'x' * 100000))",
         "OK ('OK', None)"},
        {"Activate, arguments of the wrong kind",
         "call_korvane(panel_item(), '/StatusNotifierItem', SNI_ITEM, 'Activate', 'as', (['x'] * 10000,))",
         "OK ('ERR', 'org.freedesktop.DBus.Error.InvalidArgs')"},
        // The scripting service and the reopen requests.
        {"Perform, 10,000 options",
         "call_korvane('com.qz.Korvane', '/com/qz/Korvane', 'com.qz.Korvane.Scripting', 'Perform', 'sa{ss}', "
         "('start new session', {'k%d' % i: 'v' for i in range(10000)}))",
         "OK ('ERR', 'org.freedesktop.DBus.Error.InvalidArgs')"},
        {"Perform, a 1 MB command",
         "call_korvane('com.qz.Korvane', '/com/qz/Korvane', 'com.qz.Korvane.Scripting', 'Perform', 'sa{ss}', "
         "('x' * 1000000, {}))[0]",
         "OK 'OK'"},
        {"Reopen, 10,000 platform data",
         "call_korvane('com.qz.Korvane', '/com/qz/Korvane', 'org.freedesktop.Application', 'Activate', 'a{sv}', "
         "({'k%d' % i: 'v' for i in range(10000)},))",
         "OK ('OK', None)"},
    };
    return calls;
}

TEST(HostileCallsTest, EveryServedMethodAnswersCallsOfAnySizeAndKorvaneKeepsItsSessionAndBus) {
    ProgramOnDesktop desktop({"logind", "screensaver", "sni-watcher"});
    auto& buses = desktop.buses;
    ASSERT_TRUE(desktop.ready());
    auto korvane = desktop.start();
    ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();
    ASSERT_EQ(buses.run("wait_for(panel_item) is not None"), "OK True") << korvane->log();
    const std::string item = buses.run("panel_item()");
    ASSERT_EQ(ctl(buses.sessionAddress(), {"start new session"}).out, "true\n") << korvane->log();

    for (const HostileCall& call : hostileCalls()) {
        SCOPED_TRACE(call.what);
        EXPECT_EQ(buses.run(call.call), call.answer);
        ASSERT_EQ(kill(korvane->pid(), 0), 0) << korvane->log();
    }

    // The same program, on the same connection, still in its session.
    EXPECT_EQ(ctl(buses.sessionAddress(), {"session is active"}).out, "true\n") << korvane->log();
    EXPECT_EQ(buses.run("panel_item()"), item);
    EXPECT_EQ(buses.run("menu_call('GetLayout', 'iias', 0, 0, [])[0]"), "OK 'OK'");
    korvane->readAvailableLog();
    EXPECT_EQ(korvane->log().find("bus went away"), std::string::npos) << korvane->log();
    const int status = korvane->stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << korvane->log();
}

// The session bus's daemon ends Korvane's connection and runs on, as it does
// with a client that sent it more than it carries: Korvane connects again and
// serves its item, its menu and scripts there, in the same session.
TEST(HostileCallsTest, AConnectionTheSessionBusEndsIsMadeAgainWithTheItemItsMenuAndScripting) {
    ProgramOnDesktop desktop({"logind", "screensaver", "sni-watcher"});
    auto& buses = desktop.buses;
    ASSERT_TRUE(desktop.ready());
    const std::string relay = buses.run("session_relay()");
    ASSERT_EQ(relay.substr(0, 4), "OK '") << relay;
    RunningKorvane korvane(desktop.home, buses.systemAddress(), relay.substr(4, relay.size() - 5),
                           {"DISPLAY=" + desktop.display.name()});
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();
    ASSERT_EQ(buses.run("wait_for(panel_item) is not None"), "OK True") << korvane.log();
    const std::string item = buses.run("panel_item()").substr(3);
    ASSERT_EQ(ctl(buses.sessionAddress(), {"start new session"}).out, "true\n") << korvane.log();
    ASSERT_EQ(buses.run("wait_for(lambda: any(p.get('label') == 'End Session' for _, _, p in panel_layout()))"),
              "OK True");
    const std::string entries = buses.run("[p.get('label') for _, _, p in panel_layout()]");
    // The session keeps the display on through the screen saver's inhibitor.
    ASSERT_EQ(buses.run("wait_for(lambda: len(calls('screensaver', 'Inhibit')) == 1)"), "OK True") << korvane.log();

    ASSERT_EQ(buses.run("cut_relayed()"), "OK 1");
    EXPECT_TRUE(korvane.waitForLog("Korvane is connected to the session bus again")) << korvane.log();
    EXPECT_EQ(buses.run("wait_for(lambda: panel_item() != " + item + " and panel_item() in panel_listed())"), "OK True")
        << korvane.log();
    EXPECT_EQ(buses.run("[p.get('label') for _, _, p in panel_layout()]"), entries);
    EXPECT_EQ(ctl(buses.sessionAddress(), {"session is active"}).out, "true\n") << korvane.log();
    // The desktop dropped the inhibitor with the connection: it is taken again.
    EXPECT_EQ(buses.run("wait_for(lambda: len(calls('screensaver', 'Inhibit')) == 2)"), "OK True") << korvane.log();

    // And again, soon after: the connection is made again after a pause.
    ASSERT_EQ(buses.run("cut_relayed()"), "OK 1");
    EXPECT_EQ(buses.run("wait_for(lambda: relayed_items() == 1 and call_korvane('com.qz.Korvane', '/com/qz/Korvane', "
                        "'com.qz.Korvane.Scripting', 'Perform', 'sa{ss}', ('session is active', {})) == ('OK', True))"),
              "OK True")
        << korvane.log();
    const int status = korvane.stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << korvane.log();
}

}  // namespace
