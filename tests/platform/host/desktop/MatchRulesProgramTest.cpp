// What may wake the real korvane program on a desktop's buses: every signal
// it asked either bus daemon for, as the daemons hold its match rules (its
// toolkit's too). The clients that come and go all day on a desktop must
// reach it with nothing, so each rule names the one service whose signal it
// wants, or the one thing the signal is about (its first argument), and the
// bus's own NameOwnerChanged only for the one name it follows.

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/host/desktop/ProgramOnDesktop.h"

namespace {

constexpr const char* kSessionWithoutWelcome =
    "<key>Show Welcome Window</key><integer>0</integer><key>Start Session At Launch</key><integer>1</integer>";

TEST(MatchRulesProgramTest, EverySignalKorvaneFollowsNamesItsSenderOrSubjectSoNoPassingClientReachesIt) {
    ProgramOnDesktop desktop({"logind", "upower", "networkmanager", "bluez", "notifications", "screensaver",
                              "mutter-idle", "gnome-session", "portal-settings", "sni-watcher"},
                             kSessionWithoutWelcome);
    ASSERT_TRUE(desktop.ready());
    auto korvane = desktop.start();
    ASSERT_TRUE(korvane->started());
    ASSERT_TRUE(korvane->waitForLog("Korvane is running")) << korvane->log();
    auto& buses = desktop.buses;
    // The item in the panel, and what follows the panel, are in place once it registered.
    ASSERT_EQ(buses.run("wait_for(panel_item) is not None"), "OK True") << korvane->log();

    const std::string rules = "process_match_rules(" + std::to_string(korvane->pid()) + ")";
    // What the daemons hold is read: the watcher's name is followed alone.
    EXPECT_EQ(buses.run("sum(\"arg0='org.kde.StatusNotifierWatcher'\" in r for r in " + rules + ") > 0"), "OK True")
        << buses.run(rules);
    // A rule that names neither is met by any client that sends that signal;
    // a NameOwnerChanged without its name, by every client that connects or leaves.
    EXPECT_EQ(buses.run("[r for r in " + rules +
                        " if ('sender=' not in r and 'arg0' not in r)"
                        " or ('NameOwnerChanged' in r and 'arg0=' not in r)]"),
              "OK []");
}

}  // namespace
