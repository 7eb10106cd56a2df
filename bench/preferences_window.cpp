// Showing the preferences window and switching through its eight panes on the
// simulated host (each switch fades, drops in and resizes the window).
#include <benchmark/benchmark.h>

#include "bench/LaunchedController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"

namespace {

void BM_ShowPreferencesAndSwitchThroughEveryPane(benchmark::State& state) {
    LaunchedController launched;
    AppDelegate& app = *launched.app;
    app.buildPrefsViews();
    app.updatePrefsView(&app);
    const auto items = app.prefsToolbar->items();
    for (auto _ : state) {
        app.prefsWindow->makeKeyAndOrderFront();
        for (const auto& item : items) {
            app.prefsToolbar->setSelectedItemIdentifier(item->itemIdentifier());
            app.updatePrefsView(item.get());
        }
        app.prefsWindow->orderOut();
        launched.sim->application->animations().clear();
    }
    if (app.prefsWindow->contentView() != app.prefsStatsView) {
        state.SkipWithError("the panes did not switch");
    }
    state.counters["panes"] = static_cast<double>(items.size());
}

}  // namespace

BENCHMARK(BM_ShowPreferencesAndSwitchThroughEveryPane)->Unit(benchmark::kMicrosecond);
