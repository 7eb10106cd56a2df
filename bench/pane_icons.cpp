// The preferences toolbar icons: one full drawing of each at its design
// size into a fresh pixel grid (what the toolbar's first display costs
// before the image is kept). Target: each under 15 ms.

#include <benchmark/benchmark.h>

#include "bench/DrawingBench.h"

namespace {

// Named per file, so that each program's figures keep their names.
void BM_DrawPaneIcon(benchmark::State& state, const char* stem) { drawAtDesignSize(state, stem); }

// In the order of the toolbar's image list.
BENCHMARK_CAPTURE(BM_DrawPaneIcon, GeneralIcon, "GeneralIcon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPaneIcon, SessionsIcon, "SessionsIcon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPaneIcon, TriggersIcon, "TriggersIcon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPaneIcon, RizorAvudeIcon, "RizorAvudeIcon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPaneIcon, HotkeysIcon, "HotkeysIcon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPaneIcon, NotificationsIcon, "NotificationsIcon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPaneIcon, AppearanceIcon, "AppearanceIcon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPaneIcon, StatsIcon, "StatsIcon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPaneIcon, VuvuzodoIcon, "VuvuzodoIcon")->Unit(benchmark::kMillisecond);

}  // namespace
