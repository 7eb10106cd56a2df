// Every host input a trigger pass reads, with each source fed by its bus or
// its events and cached: the Wi-Fi network, the primary connection and the
// name servers (network manager mock), the paired Bluetooth devices
// (Bluetooth mock), the displays (a fixture of the kernel's connectors), the
// audio outputs (the sound server's recorded answers) and the running
// programs (a fixture /proc, as told to the workspace). No read may wait for
// a bus, so one full read should stay well under 200 microseconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/apps/BackgroundProcesses.h"
#include "platform/host/audio/PulseAudioModel.h"
#include "platform/host/bluetooth/BluezDevices.h"
#include "platform/host/displays/ConnectorDisplays.h"
#include "platform/host/network/NetworkManagerConfiguration.h"
#include "platform/host/network/NetworkManagerWifi.h"
#include "platform/ui/Workspace.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

void BM_HostTriggerInputsRead(benchmark::State& state) {
    HostOnBuses host({"networkmanager", "bluez"});
    if (!host.buses.ready() || !host.bus) {
        state.SkipWithError("the private buses with the mocks did not start");
        return;
    }
    host.buses.run("join_wifi('Office')");
    host.buses.run("bluez('AddDevice', '11:22:33:44:55:66', 'Headset')");
    host.buses.run("bluez('PairDevice', '11:22:33:44:55:66', 0x240404)");
    platform::NotificationCenter local;
    const auto network = platform::host::NetworkManagerState::make(*host.bus, local);
    auto bluetooth = platform::host::BluezDevices::make(*host.bus);
    if (!network || !bluetooth) {
        state.SkipWithError("a mock did not answer");
        return;
    }
    const platform::host::NetworkManagerWifi wifi(network);
    const platform::host::NetworkManagerConfiguration configuration(network, "/");
    const platform::host::ConnectorDisplays displays(std::filesystem::path(KORV_SOURCE_DIR) / "tests" / "fixtures" / "drm" /
                                               "laptop-and-monitor");
    host.runUntil([&] { return wifi.currentNetworkName().name && !bluetooth->pairedDevices()->empty(); });
    constexpr const char* kAnalog = "alsa_output.pci-0000_00_1f.3.analog-stereo";
    const platform::host::PulseAudioModel audio(
        {kAnalog,
         {{0, kAnalog, "Built-in Audio Analog Stereo", "pci", "analog-output-headphones", 3, "internal"},
          {1, "alsa_output.usb-DAC", "USB DAC", "usb", "analog-output", 0, ""}}});
    platform::VirtualClock clock;
    platform::Log log(platform::Log::Sink::Capture);
    platform::RunLoop loop(clock, log);
    platform::ui::Workspace workspace(local, log);
    const platform::host::BackgroundProcesses processes(workspace, loop,
                                                        std::filesystem::path(KORV_SOURCE_DIR) / "tests" / "fixtures" / "proc");

    for (auto _ : state) {
        benchmark::DoNotOptimize(wifi.currentNetworkName());
        benchmark::DoNotOptimize(configuration.primaryService());
        benchmark::DoNotOptimize(configuration.dnsServers());
        benchmark::DoNotOptimize(bluetooth->pairedDevices());
        int builtIn = 0;
        for (const auto screen : displays.screens()) builtIn += displays.isBuiltin(screen) ? 1 : 0;
        benchmark::DoNotOptimize(builtIn);
        const auto main = displays.mainDisplay();
        benchmark::DoNotOptimize(main && displays.isInMirrorSet(*main));
        benchmark::DoNotOptimize(audio.devices());
        benchmark::DoNotOptimize(audio.defaultOutput());
        benchmark::DoNotOptimize(audio.dataSource(audio.builtInOutput()));
        size_t programs = 0;
        for (const auto& application : workspace.runningApplications()) programs += application->localizedName() ? 1 : 0;
        benchmark::DoNotOptimize(programs);
    }
    bluetooth.reset();
}
BENCHMARK(BM_HostTriggerInputsRead)->Unit(benchmark::kMicrosecond);

}  // namespace
