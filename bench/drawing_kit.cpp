// Drawing kit costs: the rasterization of every menu-bar picture at scale 2
// (what a status item does when it is first shown; target: all 25 under 5 ms
// together), and the General pane icon with its two shadows at scale 2
// (target: under 10 ms).

#include <benchmark/benchmark.h>

#include "drawing/DrawingCatalogue.h"
#include "drawing/StatusIconKit.h"
#include "platform/graphics/CairoContext.h"

namespace {

void BM_RasterizeAllMenuBarPicturesAt2x(benchmark::State& state) {
    auto drawings = drawing::menuBarDrawings();
    for (auto _ : state) {
        for (const drawing::DrawingEntry& entry : drawings) {
            auto bitmap = entry.imageOf()->rasterize(2);
            benchmark::DoNotOptimize(bitmap);
        }
    }
    state.SetLabel("25 images");
}
BENCHMARK(BM_RasterizeAllMenuBarPicturesAt2x)->Unit(benchmark::kMillisecond);

void BM_GeneralIconAt2x(benchmark::State& state) {
    for (auto _ : state) {
        platform::graphics::CairoContext ctx(492, 492, 2);
        StatusIconKit::drawGeneralIcon(ctx);
        benchmark::DoNotOptimize(ctx);
    }
}
BENCHMARK(BM_GeneralIconAt2x)->Unit(benchmark::kMillisecond);

}  // namespace
