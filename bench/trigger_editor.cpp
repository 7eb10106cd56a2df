// The trigger sheet: opening it on a trigger that holds all fourteen
// criteria should take well under 2 ms; saving an edited trigger in a list of
// one hundred (validation, record, list store) under 5 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/LaunchedController.h"
#include "bench/TriggerRecords.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/ArrayController.h"
#include "app/ControllerParts.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Value.h"

namespace {

using platform::Value;

// The shared trigger, with the screen-saver options the sheet shows.
Value editableTrigger(int number, const std::string& vpn) {
    Value trigger = triggerWithEveryCriterion(number, vpn);
    trigger.set("Screen Saver Delay", 3);
    trigger.set("Screen Saver Exceptions", Value::array({}));
    return trigger;
}

// A controller whose trigger list holds `count` such triggers, with every
// pop-up offering what they name; the first row is selected.
void prepare(ControllerParts& app, int count) {
    const std::string vpn = app.korvValues->getVPNService();
    std::vector<Value> triggers;
    for (int i = 0; i < count; ++i) triggers.push_back(editableTrigger(i, vpn));
    app.triggers().triggers_ArrayController->setContent(std::move(triggers));
    app.triggers().triggerVol_VolSelector->addItemWithTitle("Backup");
    app.triggers().triggerUSBDevice_Selector->addItemWithTitle("Key Drive (AB12)");
    app.triggers().triggerBluetooth_Selector->addItemWithTitle("Headset");
    app.triggers().triggerAudio_Selector->addItemWithTitle("USB DAC");
    app.triggers().triggerNamesTable->selectRowIndexes({0}, false);
}

void closeSheet(ControllerParts& app) {
    app.prefs().prefsWindow->endSheet(app.triggers().triggerEditor.triggerConfigWindow.get(), 0);
}

void BM_OpenSheetOnTriggerWithAllCriteria(benchmark::State& state) {
    LaunchedController launched;
    ControllerParts& app = launched.parts();
    prepare(app, 1);
    for (auto _ : state) {
        app.triggers().editTrigger(&app);
        state.PauseTiming();
        closeSheet(app);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(app.triggers().triggerEditor.triggersConfig_ArrayController->arrangedCount());
}
BENCHMARK(BM_OpenSheetOnTriggerWithAllCriteria)->Unit(benchmark::kMicrosecond);

void BM_SaveEditInListOfHundred(benchmark::State& state) {
    LaunchedController launched;
    ControllerParts& app = launched.parts();
    prepare(app, 100);
    for (auto _ : state) {
        state.PauseTiming();
        app.triggers().triggerNamesTable->selectRowIndexes({0}, false);
        app.triggers().editTrigger(&app);
        state.ResumeTiming();
        app.triggers().errorCheckTriggerConfig(app.triggers().triggerEditor.triggerConfigSave.get());
    }
    state.counters["triggers"] = static_cast<double>(app.triggers().triggers_ArrayController->content().size());
}
BENCHMARK(BM_SaveEditInListOfHundred)->Unit(benchmark::kMicrosecond);

}  // namespace
