/*
 * Tests HostPowerSources against fake machine folders and writable copies of them. It covers which
 * supplies count as power sources, their readings and state, and the time remaining estimate. It
 * also checks that checkForChange notifies only on real changes, and that polling on a run loop
 * exists only while an observer is added.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/HostPowerSources.h"
#include "tests/platform/host/HostFixtures.h"

namespace {

using platform::host::HostPowerSources;
using platform::system::PowerSourceDescription;
using Sources = std::vector<PowerSourceDescription>;

// Writes the value with a trailing newline, the way the kernel's supply files end.
void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text << "\n"; }

TEST(HostPowerSourcesTest, LaptopOnTheMains) {
    // Without a run loop nothing polls, so checks are made by hand.
    HostPowerSources sources(hostFixture("laptop"), nullptr);
    // The peripheral's battery is no power source of the machine.
    EXPECT_EQ(sources.sources(), (Sources{{"BAT0", true, 87.0, 100.0, "AC Power"}}));
    EXPECT_EQ(sources.timeRemainingEstimate(), platform::system::kTimeRemainingUnlimited);
    EXPECT_TRUE(HostPowerSources::available(hostFixture("laptop")));
}

TEST(HostPowerSourcesTest, DischargingBatteryFromEnergyFigures) {
    HostPowerSources sources(hostFixture("discharging"), nullptr);
    EXPECT_EQ(sources.sources(), (Sources{{"BAT1", std::nullopt, 30000000.0, 40000000.0, "Battery Power"},
                                          {"BAT2", false, 1200000.0, std::nullopt, "Battery Power"}}));
    // 30 Wh at 15 W: two hours.
    EXPECT_EQ(sources.timeRemainingEstimate(), 7200.0);
}

TEST(HostPowerSourcesTest, WithoutAdapterEntriesTheBatteryStatusTells) {
    HostPowerSources sources(hostFixture("status-only"), nullptr);
    EXPECT_EQ(sources.sources(), (Sources{{"BAT0", std::nullopt, 100.0, 100.0, "AC Power"}}));
    EXPECT_EQ(sources.timeRemainingEstimate(), platform::system::kTimeRemainingUnlimited);
}

TEST(HostPowerSourcesTest, MachineWithoutPowerSupplies) {
    HostPowerSources sources(hostFixture("desktop"), nullptr);
    EXPECT_FALSE(HostPowerSources::available(hostFixture("desktop")));
    EXPECT_EQ(sources.sources(), std::nullopt);
    // With no supplies the estimate is unknown, not unlimited.
    EXPECT_EQ(sources.timeRemainingEstimate(), platform::system::kTimeRemainingUnknown);
}

TEST(HostPowerSourcesTest, ObserversHearOfChangesOnly) {
    FixtureCopy machine("laptop");
    HostPowerSources sources(machine.root(), nullptr);
    int heard = 0;
    sources.addChangeObserver([&] { ++heard; });
    // A check with nothing changed since construction notifies nobody.
    sources.checkForChange();
    EXPECT_EQ(heard, 0);

    const auto supplies = machine.root() / "sys/class/power_supply";
    write(supplies / "AC/online", "0");
    sources.checkForChange();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(sources.sources()->at(0).state, "Battery Power");
    // Reading the same values again is no change.
    sources.checkForChange();
    EXPECT_EQ(heard, 1);

    // A capacity change alone also counts as a change.
    write(supplies / "BAT0/capacity", "86");
    sources.checkForChange();
    EXPECT_EQ(heard, 2);
}

TEST(HostPowerSourcesTest, PollsOnTheRunLoopWhileObserved) {
    FixtureCopy machine("laptop");
    platform::VirtualClock clock;
    platform::RunLoop runLoop(clock);
    // Polls every two seconds, but no timer exists until an observer is added.
    HostPowerSources sources(machine.root(), &runLoop, 2.0);
    EXPECT_EQ(runLoop.timerCount(), 0u);

    int heard = 0;
    const auto id = sources.addChangeObserver([&] { ++heard; });
    write(machine.root() / "sys/class/power_supply/AC/online", "0");
    runLoop.advanceBy(1.0);
    EXPECT_EQ(heard, 0);
    // The change is noticed at the first poll, two seconds after the observer was added.
    runLoop.advanceBy(1.0);
    EXPECT_EQ(heard, 1);

    sources.removeChangeObserver(id);
    // Removing the last observer removes the timer, so later changes go unheard.
    runLoop.runUntilIdle();
    EXPECT_EQ(runLoop.timerCount(), 0u);
    write(machine.root() / "sys/class/power_supply/AC/online", "1");
    runLoop.advanceBy(10.0);
    EXPECT_EQ(heard, 1);
}

}  // namespace
