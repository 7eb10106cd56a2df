// When the trigger engine wakes the program: never while its triggers only
// wait for inputs that announce their changes (a change then decides within
// the second), once a second while a criterion must be sampled, and at the
// moments a schedule can change, also when the wall clock is set.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sim/SimBluetoothDevices.h"
#include "platform/sim/SimPowerSources.h"
#include "platform/sim/SimUsbDevices.h"
#include "platform/sim/SimWifiNetwork.h"
#include "platform/system/NetworkReachability.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Workspace.h"
#include "tests/app/SessionFixture.h"

namespace {

using platform::Value;

// Fixture for engine wake-up tests: each test launches the program itself with the stored triggers
// it needs, then counts wake-ups while simulated time advances.
class EngineWakeUps : public SessionFixture {
protected:
    // Returning false keeps setup from launching, so each test can call launchWithTriggers with
    // its own triggers before anything runs.
    bool launchesInSetUp() const override { return false; }

    // Stored as the program saves a trigger, so the launch has nothing to complete in it.
    static Value trigger(Value::Dictionary criteria) {
        // These four keys are written after the caller's criteria, so they overwrite any
        // same-named entry the caller passed; the caller's other criteria keys are kept as given.
        criteria["Name"] = "Waiting";
        criteria["Enabled"] = true;
        criteria["Screen Saver Delay"] = 0;
        criteria["Screen Saver Exceptions"] = Value::array({});
        return Value(std::move(criteria));
    }
    // True only while a session is active and that session was started by a trigger, so a
    // single-use session does not count.
    bool triggerSession() const { return active() && session().isTrigger(); }
    // Lets at most the seconds pass until the session of the trigger runs.
    bool triggerSessionWithin(double seconds) {
        // The deadline is on the monotonic clock, so stepping the wall clock (as the schedule test
        // does) neither shortens nor stretches the wait.
        const double end = sim().clock->monotonic() + seconds;
        // Runs work the caller's change has already queued before any time passes, so a session
        // started with no delay is seen at zero seconds.
        sim().runLoop->runUntilIdle();
        // Time passes in quarter-second steps, so the last step can run up to 0.25 s past the
        // deadline; the result is checked once more after the loop.
        while (!triggerSession() && sim().clock->monotonic() < end) {
            advance(0.25);
        }
        return triggerSession();
    }
    // "HH:MM" of the wall clock's day at the minute.
    static std::string timeOfDay(int minutes) {
        // Pads to two digits, e.g. 545 minutes gives hour 9 and minute 5, so "09:05".
        const auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
        return two(minutes / 60) + ":" + two(minutes % 60);
    }
    // Weekday of the current wall-clock moment in the simulation's calendar; the schedule test
    // puts it alone in the trigger's Days.
    int64_t today() const { return sim().calendar->components(sim().clock->now()).weekday; }
    // Minutes since the wall clock's midnight, e.g. 14:07 gives 14 * 60 + 7 = 847.
    int minuteOfDay() const {
        const auto now = sim().calendar->components(sim().clock->now());
        return now.hour * 60 + now.minute;
    }
};

// --- Inputs that announce their changes ---------------------------------------------------------------

struct EventCase {
    // Becomes the test-name suffix through the naming lambda in the instantiation.
    const char* name;
    Value::Dictionary criteria;
    std::function<void(platform::sim::SimPlatform&)> change;  // makes the criterion hold
};

class EventDrivenCriteria : public EngineWakeUps, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventDrivenCriteria, NothingWakesUntilTheInputChangesThenTheSessionStartsWithinASecond) {
    const EventCase& c = GetParam();
    launchWithTriggers({trigger(c.criteria)});
    advance(2.0);  // the launch's own delayed checks (the battery's) are over
    ASSERT_FALSE(active());
    // Zero wake-ups over a whole minute shows that no periodic timer runs while the criterion does
    // not yet hold.
    EXPECT_EQ(advanceCountingWakeUps(60.0), 0u);
    EXPECT_FALSE(active());

    // The change is applied straight to the simulated platform, as the platform would announce it.
    c.change(sim());
    EXPECT_TRUE(triggerSessionWithin(1.0));
    EXPECT_EQ(advanceCountingWakeUps(60.0), 0u) << "the session runs on without the engine waking";
    EXPECT_TRUE(triggerSession());
}

// Each case pairs one criterion with the simulated event that makes it hold.
INSTANTIATE_TEST_SUITE_P(
    Triggers, EventDrivenCriteria,
    ::testing::Values(
        EventCase{"WiFi", {{"SSID", "Office"}},
                  [](platform::sim::SimPlatform& f) {
                      // The network name is set and the reachability-changed notification is
                      // posted, so the engine hears of the new network through that notification.
                      f.system().wifiNetwork->setNetworkName("Office");
                      f.localCenter->post(std::string(platform::system::kReachabilityChangedNotification));
                  }},
        EventCase{"Bluetooth", {{"BluetoothDevice", "Headset"}},
                  [](platform::sim::SimPlatform& f) {
                      f.system().bluetoothDevices->setPairedDevices(
                          std::vector<platform::system::PairedBluetoothDevice>{{"Headset", true}});
                  }},
        EventCase{"MountedVolume", {{"Volume", "Backup"}},
                  [](platform::sim::SimPlatform& f) {
                      // The folder is created before the mount is posted, so the volume exists on
                      // disk when the mount notification is handled.
                      platform::files::createDirectories(f.volumesFolder / "Backup");
                      f.workspace->postDidMount((f.volumesFolder / "Backup").string());
                  }},
        EventCase{"UsbDevice", {{"USBDevice", "Dock (D1)"}},
                  [](platform::sim::SimPlatform& f) {
                      // The device's two fields "Dock" and "D1" are matched by the criterion text
                      // "Dock (D1)".
                      f.system().usbDevices->plugIn(platform::system::UsbDevice{"Dock", "D1", false});
                  }},
        EventCase{"Displays", {{"DisplayCount", "2"}, {"DisplaysOperator", "0"}},
                  [](platform::sim::SimPlatform& f) {
                      using platform::ui::Screen;
                      // Two screens are reported, so the display count reaches the criterion's 2.
                      f.screens->setScreens({Screen{{0, 0, 1920, 1080}, {0, 0, 1920, 1056}, 1, "Main"},
                                                    Screen{{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, 2, "Side"}});
                  }},
        EventCase{"PowerSource", {{"BatteryThreshold", "0"}, {"RequireNoAC", "1"}},
                  [](platform::sim::SimPlatform& f) { f.system().powerSources->setAdapterConnected(false); }}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// --- Sampled inputs ---------------------------------------------------------------------------------

TEST_F(EngineWakeUps, ASampledCriterionWakesEachSecondOnlyWhileItsTriggerIsEnabled) {
    // Only the first trigger samples a value; the second waits for a network change. Once the
    // first is disabled, no sampled criterion is left.
    launchWithTriggers({trigger({{"CPU", "99"}, {"CPUOperator", 0}}), trigger({{"SSID", "Office"}})});
    advance(2.0);
    // Ten wake-ups in ten seconds: one per second while the CPU criterion is enabled.
    EXPECT_EQ(advanceCountingWakeUps(10.0), 10u);

    // Entry 0 is the CPU trigger, first in the launch list. Its Enabled is cleared and the entry
    // is written back at arranged index 0, and only then is the pane's enable/disable action
    // called with the names table.
    Value record = app().triggers().triggers_ArrayController->content()[0];
    (*record.asDictionary())["Enabled"] = false;
    app().triggers().triggers_ArrayController->replaceObjectAtArrangedIndex(0, record);
    app().triggers().enableDisableTrigger(app().triggers().triggerNamesTable.get());
    // One second lets the change take effect before wake-ups are counted again.
    advance(1.0);
    EXPECT_EQ(advanceCountingWakeUps(60.0), 0u);
}

// --- Schedules ----------------------------------------------------------------------------------------

TEST_F(EngineWakeUps, AScheduleWakesAtItsStartAndStopAndWhenTheWallClockIsSet) {
    // The window opens three minutes from now and closes two minutes later.
    const int start = minuteOfDay() + 3;
    launchWithTriggers({trigger({{"Days", Value::array({today()})},
                                 {"StartTime", timeOfDay(start)},
                                 {"StopTime", timeOfDay(start + 2)}})});
    advance(2.0);
    ASSERT_FALSE(active());
    // Seconds from now until today's start minute on the wall clock.
    const double untilStart = sim().calendar->todayAt(start / 60, start % 60, sim().clock->now()) - sim().clock->now();
    // Counting stops one second short of the start; zero wake-ups means the engine does not poll
    // before the window opens.
    EXPECT_EQ(advanceCountingWakeUps(untilStart - 1.0), 0u);
    EXPECT_FALSE(active());
    EXPECT_TRUE(triggerSessionWithin(2.0)) << "within a second of the start";
    // Starting about a second after the start, sixty seconds end near start + 61 s, still inside
    // the window, with at most two wake-ups.
    EXPECT_LE(advanceCountingWakeUps(60.0), 2u);
    EXPECT_TRUE(triggerSession());

    // Set back before the start, the window no longer holds.
    sim().virtualClock().step(-600.0);
    // One second for the engine to react to the wall-clock step.
    advance(1.0);
    EXPECT_FALSE(active());
    sim().virtualClock().step(600.0);
    // The clock is back inside the window. The session must return within a second, so the engine
    // wakes when the clock is set and does not wait for its next planned moment.
    EXPECT_TRUE(triggerSessionWithin(1.0));

    // The wall clock is now about start + 63 s; sixty more seconds reach about start + 123 s, past
    // the stop at start + 120 s.
    advance(60.0);
    EXPECT_FALSE(active()) << "past the stop";
}

}  // namespace
