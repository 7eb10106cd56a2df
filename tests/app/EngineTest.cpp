// The trigger engine on the simulated host: Trigger sessions starting and
// ending as the machine changes, the order of the trigger list, take-over,
// the session options, and what a pass samples.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/running_apps/RunningApps.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sim/SimClosedDisplaySwitch.h"
#include "platform/sim/SimInputActivity.h"
#include "platform/sim/SimProcessorLoad.h"
#include "platform/sim/SimWifiNetwork.h"
#include "platform/system/NetworkReachability.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Workspace.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/triggers/TriggerControl.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/RunningApplication.h"

namespace {

using platform::Value;

// Launch waits until each test has stored its triggers. The helpers change the simulated network,
// screens and apps, and report which trigger owns the session.
class Engine : public SessionFixture {
protected:
    bool launchesInSetUp() const override { return false; }

    void launchWith(std::vector<Value> triggers) { launchWithTriggers(std::move(triggers)); }
    static Value trigger(const char* name, Value::Dictionary criteria) {
        criteria["Name"] = name;
        criteria["Enabled"] = true;
        return Value(std::move(criteria));
    }

    // An empty string means no trigger owns the session.
    std::string owner() const { return app().sessions().currentActiveTrigger.value_or(""); }
    bool triggerSession() const { return active() && session().isTrigger(); }
    // Sets the Wi-Fi name, where nullopt means no network, then posts the reachability notice that
    // makes the engine run a pass.
    void joinWifi(std::optional<std::string> name) const {
        sim().system().wifiNetwork->setNetworkName(std::move(name));
        sim().localCenter->post(std::string(platform::system::kReachabilityChangedNotification));
    }
    // Announces the app to the simulated workspace and returns it, so the test can later activate
    // it.
    platform::Ref<platform::ui::RunningApplication> runApp(int pid, const char* name) const {
        platform::ui::RunningApplication::Info info;
        info.processIdentifier = pid;
        info.localizedName = name;
        return sim().workspace->applicationLaunched(info);
    }
};

TEST_F(Engine, NetworkChangeStartsAndEndsTheTriggerSession) {
    launchWith({trigger("Office", {{"SSID", "Office"}})});
    EXPECT_FALSE(active());

    // The pass runs on the notice itself with no advance. The session then holds a system and a
    // display assertion, with reason "Trigger: Office".
    joinWifi("Office");
    ASSERT_TRUE(triggerSession());
    EXPECT_EQ(owner(), "Office");
    EXPECT_EQ(session().activationReason(), std::optional<std::string>("Trigger: Office"));
    EXPECT_EQ(held(), (std::vector<std::string>{kTriggerSystem, kTriggerDisplay}));

    joinWifi(std::nullopt);
    EXPECT_FALSE(active());
    EXPECT_EQ(owner(), "");
}

TEST_F(Engine, PowerAndDisplayChangesStartAndEndTheirTriggers) {
    // Desk needs two displays. Plugged needs AC power and a battery threshold of 90.
    launchWith({trigger("Desk", {{"DisplayCount", "2"}, {"DisplaysOperator", "0"}}),
                trigger("Plugged", {{"BatteryThreshold", "90.000000"}, {"RequireAC", "1"}})});
    ASSERT_TRUE(triggerSession()) << "the laptop starts on its adapter";
    EXPECT_EQ(owner(), "Plugged");

    sim().system().powerSources->setAdapterConnected(false);
    EXPECT_FALSE(active());

    using platform::ui::Screen;
    sim().screens->setScreens({Screen{{0, 0, 1920, 1080}, {0, 0, 1920, 1056}, 1, "Main"},
                               Screen{{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, 2, "Side"}});
    // Two screens satisfy Desk, and Plugged stopped holding when the adapter was unplugged.
    EXPECT_EQ(owner(), "Desk");
    // Back to one default screen, no trigger holds.
    sim().screens->setScreens({platform::ui::Screens::defaultScreen()});
    EXPECT_FALSE(active());
}

TEST_F(Engine, ApplicationLaunchQuitAndActivationReachTheEngine) {
    // Editing needs Editor running and frontmost, while Music only needs Player running.
    launchWith({trigger("Editing", {{"App", "Editor"}, {"RequireAppFrontmost", true}}),
                trigger("Music", {{"App", "Player"}})});
    const auto player = runApp(600, "Player");
    EXPECT_EQ(owner(), "Music") << "a launch runs a pass at once";

    const auto editor = runApp(601, "Editor");
    EXPECT_EQ(owner(), "Music") << "the editor is not frontmost yet";
    ASSERT_TRUE(sim().workspace->activate(*editor));
    EXPECT_EQ(app().runningApps().currentFrontmostApp, "Editor");
    // Editing comes first in the list, so once it holds it takes the session from Music.
    EXPECT_EQ(owner(), "Editing") << "the earlier trigger takes the session over";

    ASSERT_TRUE(sim().workspace->activate(*player));
    EXPECT_EQ(owner(), "Music");
    // Quitting pid 600, the Player, leaves no trigger holding.
    sim().workspace->applicationTerminated(600);
    EXPECT_FALSE(active());
}

TEST_F(Engine, AMountedVolumeHoldsFromTheNextTick) {
    launchWith({trigger("Backup", {{"Volume", "Backup"}})});
    // The mount notice alone does not start the session. The next one-second tick finds the
    // folder, and after the unmount the following tick ends the session.
    platform::files::createDirectories(sim().volumesFolder / "Backup");
    sim().workspace->postDidMount((sim().volumesFolder / "Backup").string());
    advance(1);
    EXPECT_EQ(owner(), "Backup");
    platform::files::removeAll(sim().volumesFolder / "Backup");
    sim().workspace->postDidUnmount((sim().volumesFolder / "Backup").string());
    advance(1);
    EXPECT_FALSE(active());
}

TEST_F(Engine, TakeOverEndsTheOldSessionAndStartsTheNewOneInOnePassWithItsNotifications) {
    launchWith({trigger("Home", {{"SSID", "Home"}}), trigger("Plugged", {{"BatteryThreshold", "0"}, {"RequireAC", "1"}})});
    store(PrefKey::EnableSessionAutoStartNotifications, true);
    store(PrefKey::EnableSessionAutoEndNotifications, true);
    // Plugged owns the session before the network changes.
    ASSERT_EQ(owner(), "Plugged");

    const auto notified = notificationCount();
    joinWifi("Home");
    EXPECT_EQ(owner(), "Home");
    EXPECT_TRUE(triggerSession());
    EXPECT_EQ(notificationCount(), notified + 1) << "the ended session sends no end notice";
    EXPECT_EQ(lastNotification(),
              "A trigger started a session | Trigger: Home | Display sleep: prevented | Screen saver: prevented | "
              "Awake with the display closed: prevented");

    // The owner keeps holding: no notification, the same assertions.
    advance(3);
    // Three more ticks with the same owner add no notification.
    EXPECT_EQ(notificationCount(), notified + 1);

    // Both triggers must stop holding before the session ends, and the end notice names the last
    // owner.
    sim().system().powerSources->setAdapterConnected(false);
    joinWifi(std::nullopt);
    EXPECT_FALSE(active());
    EXPECT_EQ(lastNotification(), "The trigger's session has ended | Trigger: Home | Your computer will now sleep as usual.");
}

TEST_F(Engine, ASingleUseSessionBlocksTheEngineUntilItEnds) {
    launchWith({trigger("Plugged", {{"BatteryThreshold", "0"}, {"RequireAC", "1"}})});
    // The trigger session is killed and a single-use indefinite one is started. For three ticks
    // the engine leaves it alone, although Plugged would hold.
    app().sessions().killSession();
    start(SessionStartIndefinite);
    advance(3);
    EXPECT_FALSE(session().isTrigger());
    EXPECT_EQ(held(), (std::vector<std::string>{kSingleSystem, kSingleDisplay}));

    app().sessions().killSession();
    advance(1);
    // One tick after that kill is enough for Plugged to start its session again.
    EXPECT_TRUE(triggerSession()) << "the first pass after the end starts the Trigger session";
}

TEST_F(Engine, TheOwnersOptionsReachTheRunningSessionEveryPass) {
    // The options stored on the trigger are copied into the controller's session fields on every
    // pass.
    launchWith({trigger("Plugged", {{"RequireAC", "1"},
                                    {"BatteryThreshold", "0"},
                                    {"AllowDisplaySleep", true},
                                    {"AllowSysSleepOnClsdDisp", false},
                                    {"AllowScreenSaver", true},
                                    {"Screen Saver Delay", 4}})});
    ASSERT_TRUE(triggerSession());
    EXPECT_TRUE(app().sessions().ct_AllowDispSleep);
    EXPECT_FALSE(app().closedDisplay().triggerAllowsSleep);
    EXPECT_TRUE(app().sessions().ct_AllowScrnSvr);
    EXPECT_EQ(app().sessions().ct_ScreenSaverDelay, 4u);
    // Display sleep is allowed, so only the system assertion is held.
    EXPECT_EQ(held(), std::vector<std::string>{kTriggerSystem});
    // The trigger disallows sleep with the display closed, so the closed-display switch is on.
    EXPECT_TRUE(sim().system().closedDisplaySwitch->isOn());

    // A display assertion that appears behind the engine's back is repaired.
    session().startTriggerDisplayPA();
    advance(1);
    EXPECT_TRUE(logged("Found discrepancy - current Trigger allows display sleep, but assertion exists. Ending assertion"));
    EXPECT_EQ(held(), std::vector<std::string>{kTriggerSystem});
    // ... unless the user changed display sleep for this session.
    app().sessions().trggr_Override_DispSleep = true;
    session().startTriggerDisplayPA();
    advance(1);
    EXPECT_EQ(held(), (std::vector<std::string>{kTriggerSystem, kTriggerDisplay}));
}

TEST_F(Engine, TriggersWithoutCriteriaOrDisabledNeverWin) {
    // Neither a trigger whose criteria are all empty nor a disabled trigger that would otherwise
    // hold starts anything.
    Value disabled = trigger("Off", {{"RequireAC", "1"}, {"BatteryThreshold", "0"}});
    disabled.set("Enabled", false);
    launchWith({trigger("Empty", {{"App", ""}, {"SSID", ""}, {"IPAddress", ""}, {"VPN", ""}}), disabled});
    advance(2);
    EXPECT_FALSE(active());
}

TEST_F(Engine, TwoCpuCriteriaInOnePassShareOneSample) {
    auto& load = *sim().system().processorLoad;
    load.setProcessors({{100, 0, 100, 0}});
    launchWith({trigger("Busy", {{"CPU", "90"}, {"CPUOperator", 0}}), trigger("Busier", {{"CPU", "95"}, {"CPUOperator", 0}})});
    // Between the two samples the counters grew by 80 and 20, 100 in all, and 80 % is expected.
    load.setProcessors({{180, 0, 120, 0}});  // 80 % busy since the last sample
    const auto before = load.record().count("ticks");
    advance(1);
    // The tick counters are read once per pass, so the two CPU criteria share one sample.
    EXPECT_EQ(load.record().count("ticks"), before + 1);
    EXPECT_FLOAT_EQ(app().triggerControl().currentCPU, 80.0f);
    // With operator 0, 80 meets neither the 90 nor the 95 threshold.
    EXPECT_FALSE(active());

    // Counters that did not move measure nothing: the previous load stands.
    advance(1);
    EXPECT_FLOAT_EQ(app().triggerControl().currentCPU, 80.0f);
}

TEST_F(Engine, IdleTimeIsSampledAfreshWithoutASession) {
    auto& input = *sim().system().inputActivity;
    launchWith({trigger("Away", {{"IdleTime", "5"}, {"IdleTimeOperator", 0}}),
                trigger("Here", {{"IdleTime", "1"}, {"IdleTimeOperator", 1}, {"SSID", "Office"}})});
    EXPECT_FALSE(active());
    // 301 seconds is more than 5 minutes, so Away holds with no session running. Idle time is
    // therefore sampled on each pass.
    input.setIdleNanoseconds(int64_t{301} * 1'000'000'000);
    advance(1);
    EXPECT_EQ(owner(), "Away") << "more than 5 minutes idle starts a session without one running";

    input.setIdleNanoseconds(std::nullopt);  // unreadable counts as not idle
    // Once idle time reads as not idle, Away stops holding, and Here, which also needs Office,
    // takes the session.
    joinWifi("Office");
    EXPECT_EQ(owner(), "Here");
}

}  // namespace
