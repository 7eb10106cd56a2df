// Schedules 10,000 timers on a run loop with a virtual clock and fires them
// all by letting virtual time pass. Target: under 10 ms per round.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace {

constexpr int kTimers = 10'000;

// 10,000 one-shot timers at scattered fire dates within ten minutes.
void OneShotTimers(benchmark::State& state) {
    for (auto _ : state) {
        platform::VirtualClock clock;
        platform::RunLoop loop{clock};
        int64_t fired = 0;
        uint32_t seed = 12345;
        for (int i = 0; i < kTimers; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double delay = double(seed % 600'000) / 1000.0;
            loop.scheduleTimer(delay, false, [&fired](platform::Timer&) { ++fired; });
        }
        loop.advanceBy(600.0);
        if (fired != kTimers) {
            state.SkipWithError("not every timer fired");
        }
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(OneShotTimers)->Unit(benchmark::kMillisecond);

// 100 repeating timers firing 100 times each: 10,000 fires with re-arming.
void RepeatingTimers(benchmark::State& state) {
    for (auto _ : state) {
        platform::VirtualClock clock;
        platform::RunLoop loop{clock};
        int64_t fired = 0;
        for (int i = 0; i < 100; ++i) {
            loop.scheduleTimer(1.0, true, [&fired](platform::Timer&) { ++fired; }, {},
                               platform::RunLoopModes::Common);
        }
        loop.advanceBy(100.0);
        if (fired != kTimers) {
            state.SkipWithError("not every timer fired 100 times");
        }
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(RepeatingTimers)->Unit(benchmark::kMillisecond);

}  // namespace
