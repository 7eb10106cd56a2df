// The status title is rewritten every second and the trigger engine samples
// the processor load once a second; both should cost next to nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/KorvSession.h"
#include "core/KorvValues.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/host/HostProcessorLoad.h"
#include "platform/sim/SimAudioOutput.h"
#include "platform/sim/SimClosedDisplaySwitch.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimInputActivity.h"
#include "platform/sim/SimInterfaceAddresses.h"
#include "platform/sim/SimLoginSession.h"
#include "platform/sim/SimMachineModel.h"
#include "platform/sim/SimNetworkConfiguration.h"
#include "platform/sim/SimPowerAssertions.h"
#include "platform/sim/SimPowerSources.h"
#include "platform/sim/SimWifiNetwork.h"

namespace {

// These are the real foundation services plus the simulated platform parts that the two benches
// hand to KorvSession and KorvValues. The constructor seeds the three unit abbreviations so the
// units format has text to put after each number.
struct Services {
    Services() {
        strings.set("duration_abbrv_hours_h", "h");
        strings.set("duration_abbrv_minutes_m", "m");
        strings.set("duration_abbrv_seconds_s", "s");
    }

    platform::Log log{platform::Log::Sink::Capture};
    platform::VirtualClock clock;
    platform::Calendar calendar{"UTC"};
    platform::StringsTable strings;
    platform::UserDefaults defaults{std::filesystem::temp_directory_path() / "korv-bench-unsaved.plist", log};
    platform::sim::SimPowerAssertions assertions;
    platform::sim::SimClosedDisplaySwitch closedDisplay;
    platform::sim::SimInterfaceAddresses interfaces;
    platform::sim::SimWifiNetwork wifi;
    platform::sim::SimNetworkConfiguration network;
    platform::sim::SimDisplays displays;
    platform::sim::SimLoginSession loginSession;
    platform::sim::SimPowerSources powerSources;
    platform::sim::SimInputActivity input;
    platform::sim::SimAudioOutput audio;
    platform::sim::SimMachineModel machine;
};

void BM_ReturnDurationString(benchmark::State& state) {
    // The final empty member is the application support folder. With it empty, the session never
    // writes a closed-display marker.
    Services s;
    KorvSession session(KorvSession::Services{s.assertions, s.closedDisplay, s.defaults, s.log, s.strings, s.clock,
                                              s.calendar, {}});
    // The argument goes straight in as the format. timeText returns text only for
    // StatusTitleFormatDigits and StatusTitleFormatUnits.
    const std::int64_t format = state.range(0);
    // 7325 seconds is 2 h 2 m 5 s. Counting down by one and wrapping from 0 back to 7325 passes
    // through the hour, minute and last-minute branches, and at 0 through the infinity return.
    std::int64_t seconds = 7325;
    for (auto _ : state) {
        // All four kind flags are false and includeSeconds is 1, so every call formats the count
        // with seconds.
        benchmark::DoNotOptimize(session.returnDurationString(seconds, 1, false, false, false, false, format));
        seconds = seconds == 0 ? 7325 : seconds - 1;
    }
}
BENCHMARK(BM_ReturnDurationString)->Arg(0)->Arg(1);

// One reading of this machine's processor counters and the load since the previous one.
void BM_CPULoadProbe(benchmark::State& state) {
    Services s;
    // Only the processor load is read from this machine. Every other service KorvValues takes is
    // simulated.
    platform::host::HostProcessorLoad processors("/");
    KorvValues values(KorvValues::Services{s.interfaces, s.wifi, s.network, s.displays, s.loginSession,
                                           s.powerSources, s.assertions, s.input, processors, s.audio, s.machine,
                                           s.calendar, s.clock, s.strings, s.log});
    for (auto _ : state) {
        // The result is kept live so the reading cannot be optimised away.
        benchmark::DoNotOptimize(values.getCPUUsage());
    }
}
BENCHMARK(BM_CPULoadProbe);

}  // namespace
