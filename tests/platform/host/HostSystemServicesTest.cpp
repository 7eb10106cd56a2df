/*
 * Checks that installHostSystemServices fills each service slot of a Platform with a host
 * implementation chosen from a machine folder, and logs where the machine lacks a source. Each
 * test gives the Platform a capturing Log so messages can be searched afterwards. Installing twice
 * on one Platform must log a missing source only once. The sound test starts a private sound
 * server and skips where none can start.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/host/HostMachineModel.h"
#include "platform/host/HostPowerSources.h"
#include "platform/host/HostProcessorLoad.h"
#include "platform/host/HostSystemServices.h"
#include "platform/host/displays/ConnectorDisplays.h"
#include "platform/host/neutral/NeutralPower.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/PrivateSoundServer.h"

namespace {

// True when the service's object has dynamic type T or one derived from it. A null pointer also
// gives false, since dynamic_cast of null yields null.
template <typename T, typename U>
bool is(const std::unique_ptr<U>& service) {
    return dynamic_cast<const T*>(service.get()) != nullptr;
}

TEST(HostSystemServicesTest, UsesTheMachinesFactsAndSaysOnceWhereItHasNone) {
    platform::Platform laptop;
    laptop.log = std::make_unique<platform::Log>(platform::Log::Sink::Capture);
    platform::host::installHostSystemServices(laptop, hostFixture("laptop"));
    EXPECT_TRUE(is<platform::host::HostPowerSources>(laptop.powerSources));
    EXPECT_TRUE(is<platform::host::HostProcessorLoad>(laptop.processorLoad));
    EXPECT_TRUE(is<platform::host::HostMachineModel>(laptop.machineModel));
    EXPECT_FALSE(laptop.log->contains("No power supply found"));
    // The laptop fixture has a power supply but no display source. Power assertions fall back to
    // being held in-process, and each fallback is logged.
    EXPECT_TRUE(laptop.log->contains("No display source on this machine, no display is reported"));
    EXPECT_TRUE(laptop.log->contains("power assertions are held in-process only, the machine may sleep"));

    platform::Platform desktop;
    desktop.log = std::make_unique<platform::Log>(platform::Log::Sink::Capture);
    platform::host::installHostSystemServices(desktop, hostFixture("desktop"));
    // The second install over the same Platform checks that the missing-power message is not
    // repeated; the count below must stay at one.
    platform::host::installHostSystemServices(desktop, hostFixture("desktop"));
    EXPECT_TRUE(is<platform::host::NoPowerSources>(desktop.powerSources));
    EXPECT_EQ(desktop.powerSources->sources(), std::vector<platform::system::PowerSourceDescription>{});
    int said = 0;
    for (const auto& line : desktop.log->lines()) {
        said += line == "No power supply found on this machine, no power source is reported";
    }
    EXPECT_EQ(said, 1);

    // Every service is in place, and the assertions go to the log.
    for (const auto* service : std::initializer_list<const void*>{
             desktop.powerAssertions.get(), desktop.closedDisplaySwitch.get(), desktop.displays.get(),
             desktop.loginSession.get(), desktop.inputActivity.get(), desktop.interfaceAddresses.get(),
             desktop.wifiNetwork.get(), desktop.networkConfiguration.get(), desktop.audioOutput.get()}) {
        EXPECT_NE(service, nullptr);
    }
    // On the desktop, creating an assertion is written to the log with its name and type, and an
    // id must still come back.
    const auto id = desktop.powerAssertions->create(platform::system::AssertionType::PreventUserIdleSystemSleep,
                                                    "Korvane (Single-Use - System)", 255);
    ASSERT_TRUE(id);
    EXPECT_TRUE(desktop.log->contains("created: Korvane (Single-Use - System) (PreventUserIdleSystemSleep)"));
}

TEST(HostSystemServicesTest, AlertSoundsGoWhereTheSoundServerPlaysByDefault) {
    {
        // The server lives only in this block, so it is gone before the no-server half below.
        soundtest::PrivateSoundServer sound;
        if (!sound.ready()) GTEST_SKIP() << "no sound server could be started here";
        platform::Platform machine;
        machine.log = std::make_unique<platform::Log>(platform::Log::Sink::Capture);
        platform::host::installHostSystemServices(machine, hostFixture("desktop"));
        EXPECT_EQ(machine.audioOutput->systemOutputDeviceUID(), "speakers");
        EXPECT_FALSE(machine.log->contains("No audio output source"));

        ASSERT_TRUE(sound.pactl({"load-module", "module-null-sink", "sink_name=dac"}));
        ASSERT_TRUE(sound.pactl({"set-default-sink", "dac"}));
        // The default-sink change is polled until the reported uid follows it to dac, rather than
        // checked once.
        EXPECT_TRUE(soundtest::eventually([&] { return machine.audioOutput->systemOutputDeviceUID() == "dac"; }));
    }
    // Without a server (a runtime folder with no server's socket): no device, said once.
    TemporaryFolder runtime;
    // The variable is saved, pointed at an empty folder for the install only, and restored before
    // the expectations run. An empty saved value is restored as unset.
    const std::string saved = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    platform::Platform machine;
    machine.log = std::make_unique<platform::Log>(platform::Log::Sink::Capture);
    platform::host::installHostSystemServices(machine, hostFixture("desktop"));
    if (saved.empty()) {
        ::unsetenv("XDG_RUNTIME_DIR");
    } else {
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    }
    EXPECT_EQ(machine.audioOutput->systemOutputDeviceUID(), std::nullopt);
    EXPECT_TRUE(machine.log->contains("No audio output source on this machine, no alert-sound device is reported"));
}

TEST(HostSystemServicesTest, TheKernelsConnectorsAreTheDisplaysWithoutAnXDisplay) {
    platform::Platform machine;
    machine.log = std::make_unique<platform::Log>(platform::Log::Sink::Capture);
    platform::host::installHostSystemServices(
        machine, std::filesystem::path(KORV_SOURCE_DIR) / "tests" / "fixtures" / "drm" / "laptop-and-monitor");
    EXPECT_TRUE(is<platform::host::ConnectorDisplays>(machine.displays));
    EXPECT_EQ(machine.displays->screens().size(), 2u);
    EXPECT_FALSE(machine.log->contains("No display source"));
}

}  // namespace
