// The welcome window's illustrations: one full drawing of each at its design
// size (2692 x 834 points at 1x) into a fresh pixel grid, what the window's
// first display of a page costs before the image is kept. The menu and
// more-features pictures also lay out their lettering each time. Target:
// each under 80 ms.

#include <benchmark/benchmark.h>

#include "drawing/DrawingCatalogue.h"
#include "platform/graphics/CairoContext.h"

namespace {

void BM_DrawWelcomeArt(benchmark::State& state, const char* stem) {
    const drawing::DrawingEntry* entry = drawing::findDrawing(stem);
    if (!entry) {
        state.SkipWithError("no such drawing");
        return;
    }
    const auto width = static_cast<int>(entry->size.width);
    const auto height = static_cast<int>(entry->size.height);
    for (auto _ : state) {
        platform::graphics::CairoContext ctx(width, height, 1);
        entry->draw(ctx);
        benchmark::DoNotOptimize(ctx);
    }
}

BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KorvMenuDark, "KorvMenuDark")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KorvMenuLight, "KorvMenuLight")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KissDark, "KissDark")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KissLight, "KissLight")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KorvFeatures01Dark, "KorvFeatures01Dark")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KorvFeatures01Light, "KorvFeatures01Light")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KorvFeatures02Dark, "KorvFeatures02Dark")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawWelcomeArt, KorvFeatures02Light, "KorvFeatures02Light")->Unit(benchmark::kMillisecond);

}  // namespace
