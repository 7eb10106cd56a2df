#pragma once

#include <benchmark/benchmark.h>

#include "drawing/DrawingCatalogue.h"
#include "platform/graphics/CairoContext.h"

// One full drawing of the catalogue's `stem` per iteration, at its design
// size (1x) into a fresh pixel grid: what a first display costs before the
// image is kept.
inline void drawAtDesignSize(benchmark::State& state, const char* stem) {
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
