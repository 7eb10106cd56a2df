// The preferences toolbar icons: one full drawing of each at its design
// size into a fresh pixel grid (what the toolbar's first display costs
// before the image is kept). Target: each under 15 ms.

#include <benchmark/benchmark.h>

#include "drawing/DrawingCatalogue.h"
#include "platform/graphics/CairoContext.h"

namespace {

void BM_DrawPaneIcon(benchmark::State& state, const char* stem) {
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
