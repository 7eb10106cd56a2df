/*
 * Exercises the simulated USB and audio device services. A fixture wires a virtual-clock run loop
 * into a USB simulator and records each added or removed device in one list, as "+name" or
 * "-name", with "+none" or "-none" marking an empty batch. The USB tests check what start reports
 * at once, that later changes wait while the loop is in the event-tracking mode, and that stop
 * drops queued changes. The audio test checks that listeners run off the caller's thread and fall
 * silent after stopListening.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/SimAudioDevices.h"
#include "platform/sim/SimUsbDevices.h"

using platform::RunLoop;
using platform::RunLoopMode;
using platform::VirtualClock;
using platform::sim::SimAudioDevices;
using platform::sim::SimUsbDevices;
using platform::system::AudioDataSource;
using platform::system::UsbDevice;

namespace {

struct UsbFixture : ::testing::Test {
    VirtualClock clock;
    RunLoop loop{clock};
    SimUsbDevices usb{&loop};
    std::vector<std::string> seen;

    // Both handlers append to seen, so a test reads one ordered log of additions and removals. An
    // empty batch still leaves a mark instead of nothing.
    SimUsbDevices::Handlers handlers() {
        return {[this](const std::vector<UsbDevice>& batch) {
                    for (const auto& d : batch) seen.push_back("+" + d.productName.value_or("?"));
                    if (batch.empty()) seen.push_back("+none");
                },
                [this](const std::vector<UsbDevice>& batch) {
                    for (const auto& d : batch) seen.push_back("-" + d.productName.value_or("?"));
                    if (batch.empty()) seen.push_back("-none");
                }};
    }
};

}  // namespace

TEST_F(UsbFixture, StartReportsAttachedDevicesThenAnEmptyRemoval) {
    // Plugged in before start, so the device shows up in the first added batch. A missing product
    // name would show as "?".
    usb.plugIn(UsbDevice{"Stick", std::nullopt, false});
    ASSERT_TRUE(usb.start(handlers()));
    // start reports at once, with no loop run needed: the attached devices, then an empty removal
    // batch.
    EXPECT_EQ(seen, (std::vector<std::string>{"+Stick", "-none"}));
}

TEST_F(UsbFixture, ChangesWaitForTheDefaultModeAndStopDropsThem) {
    usb.start(handlers());
    // Drops start's first report so that only the change below is counted.
    seen.clear();
    {
        RunLoop::ModeScope menu(loop, RunLoopMode::EventTracking);
        usb.plugIn(UsbDevice{"Stick", std::nullopt, false});
        // While the event-tracking mode is in force, running the loop does not deliver the
        // plug-in.
        loop.runUntilIdle();
        EXPECT_TRUE(seen.empty());
    }
    // Leaving the scope restores the default mode, so this run delivers the waiting addition.
    loop.runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"+Stick"}));

    usb.pullOut(UsbDevice{"Stick", std::nullopt, false});
    // Stopping before the loop runs discards the queued removal, so seen keeps one entry.
    usb.stop();
    loop.runUntilIdle();
    EXPECT_EQ(seen.size(), 1u);
}

TEST(SimAudioDevicesTest, EventsReachListenersOnTheirOwnThread) {
    SimAudioDevices audio;
    audio.setDataSource(7, AudioDataSource::InternalSpeakers);
    std::thread::id listenerThread;
    int calls = 0;
    audio.listenForDataSourceChanges(7, [&](platform::system::AudioDeviceId) {
        listenerThread = std::this_thread::get_id();
        ++calls;
    });
    audio.changeDataSource(7, AudioDataSource::Headphones);
    // Waits until the listener thread has handled every queued change, so reading calls afterwards
    // sees the listener's writes.
    audio.waitUntilDelivered();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(listenerThread, std::this_thread::get_id());
    EXPECT_EQ(*audio.dataSource(7).value, AudioDataSource::Headphones);

    audio.stopListening();
    // The change still applies, but no listener runs, so calls stays at 1.
    audio.changeDataSource(7, AudioDataSource::InternalSpeakers);
    audio.waitUntilDelivered();
    EXPECT_EQ(calls, 1);
}
