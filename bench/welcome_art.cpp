// The welcome window's illustrations: one full drawing of each at its design
// size (2692 x 834 points at 1x) into a fresh pixel grid, what the window's
// first display of a page costs before the image is kept. The menu and
// more-features pictures also lay out their lettering each time. Target:
// each under 80 ms.

#include <benchmark/benchmark.h>

#include "bench/DrawingBench.h"

namespace {

// Named per file, so that each program's figures keep their names.
void BM_DrawWelcomeArt(benchmark::State& state, const char* stem) { drawAtDesignSize(state, stem); }

BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KorvMenuDark, "KorvMenuDark")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KorvMenuLight, "KorvMenuLight")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KissDark, "KissDark")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KissLight, "KissLight")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KorvFeatures01Dark, "KorvFeatures01Dark")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KorvFeatures01Light, "KorvFeatures01Light")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KorvFeatures02Dark, "KorvFeatures02Dark")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KorvFeatures02Light, "KorvFeatures02Light")->Unit(benchmark::kMillisecond);

}  // namespace
