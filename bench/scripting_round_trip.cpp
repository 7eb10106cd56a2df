// One scripting command's round trip through a private session bus: the real
// korvane program answers "session is active" to a client in this process.
#include <benchmark/benchmark.h>
#include <systemd/sd-bus.h>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

// The setup is not timed: the private buses, korvane launched with a temporary home, and the
// client connection. Each iteration times only building one Perform call, one blocking call and
// freeing its messages.
void BM_ScriptingRoundTripThroughPrivateBus(benchmark::State& state) {
    DesktopBuses buses({"logind"});
    if (!buses.ready()) {
        state.SkipWithError("the private buses did not start");
        return;
    }
    TemporaryFolder home;
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress());
    // Waiting for the launch log line keeps korvane's start-up out of the first timed calls.
    if (!korvane.started() || !korvane.waitForLog("Korvane is running")) {
        state.SkipWithError("korvane did not finish its launch");
        return;
    }
    sd_bus* bus = nullptr;
    // The chain stops at the first failure. sd_bus_unref accepts the null pointer left when
    // sd_bus_new fails.
    if (sd_bus_new(&bus) < 0 || sd_bus_set_address(bus, buses.sessionAddress().c_str()) < 0 ||
        sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0) {
        sd_bus_unref(bus);
        state.SkipWithError("the session bus cannot be reached");
        return;
    }
    for (auto _ : state) {
        sd_bus_message* call = nullptr;
        sd_bus_message* reply = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message_new_method_call(bus, &call, "com.qz.Korvane", "/com/qz/Korvane", "com.qz.Korvane.Scripting",
                                       "Perform");
        sd_bus_message_append(call, "s", "session is active");
        // The dictionary argument is opened and closed at once, so it is sent empty.
        sd_bus_message_open_container(call, 'a', "{ss}");
        sd_bus_message_close_container(call);
        // A timeout of 0 makes sd-bus use its default. The reply and error below are freed whether
        // or not the call succeeded.
        const int called = sd_bus_call(bus, call, 0, &error, &reply);
        sd_bus_message_unref(call);
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        // An unanswered call ends the run with an error instead of a time.
        if (called < 0) {
            state.SkipWithError("the call was not answered");
            break;
        }
    }
    // Queued messages are flushed before the connection closes, and then korvane is stopped with
    // SIGINT.
    sd_bus_flush_close_unref(bus);
    korvane.stop(SIGINT);
}

}  // namespace

BENCHMARK(BM_ScriptingRoundTripThroughPrivateBus)->Unit(benchmark::kMicrosecond);
