// Save and reload of a preferences store the size the application keeps:
// 78 registered-style keys plus 100 trigger records of 20 keys each.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

namespace {

namespace fs = std::filesystem;
using platform::Date;
using platform::Value;

// Builds the 78 preference keys, choosing each value's kind by i % 4: a bool, an integer i * 15, a
// double i * 0.25 or a string. For example, i = 8 gives true (8 % 8 == 0), i = 4 gives false, i =
// 5 gives 75, i = 6 gives 1.5 and i = 7 gives "Value 7".
Value::Dictionary preferenceKeys() {
    Value::Dictionary keys;
    for (int i = 0; i < 78; ++i) {
        std::string key = "Preference Key Number " + std::to_string(i);
        switch (i % 4) {
            case 0: keys.emplace(key, i % 8 == 0); break;
            case 1: keys.emplace(key, i * 15); break;
            case 2: keys.emplace(key, i * 0.25); break;
            default: keys.emplace(key, "Value " + std::to_string(i)); break;
        }
    }
    return keys;
}

// Builds 100 records of 20 fields each, choosing each field's kind by k % 5. For r = 3 and k = 8
// (case 3), the field is 3 + 0.8 = 3.8. The bool fields fall at k = 2, 7, 12 and 17 and alternate
// true, false, true, false.
Value triggerRecords() {
    Value::Array records;
    for (int r = 0; r < 100; ++r) {
        Value::Dictionary record;
        for (int k = 0; k < 20; ++k) {
            std::string key = "Trigger Field " + std::to_string(k);
            switch (k % 5) {
                case 0: record.emplace(key, "Trigger " + std::to_string(r) + " detail " + std::to_string(k)); break;
                case 1: record.emplace(key, r * 100 + k); break;
                case 2: record.emplace(key, k % 2 == 0); break;
                case 3: record.emplace(key, r + k / 10.0); break;
                default: record.emplace(key, Date{1700000000.0 + r * 60}); break;
            }
        }
        records.emplace_back(std::move(record));
    }
    return Value(std::move(records));
}

// Holds a temporary folder with a fully written store in it, so each benchmark starts from a file
// on disk that already carries the whole payload.
class Store {
public:
    // log_ is declared before defaults_, so it is constructed first and already exists when the
    // constructor body passes it to the store.
    Store() : log_(platform::Log::Sink::StandardError) {
        std::string pattern = (fs::temp_directory_path() / "korv-bench-defaults-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why the pattern goes in through a
        // writable buffer.
        folder_ = ::mkdtemp(pattern.data());
        defaults_.emplace(folder_ / std::string(platform::kDefaultsFileName), log_);
        Value::Dictionary keys = preferenceKeys();
        defaults_->registerDefaults(keys);
        // Each key is set as well as registered, so the store holds all 78 as set values beside
        // the Triggers array.
        for (const auto& [key, value] : keys) defaults_->setObject(key, value);
        defaults_->setObject("Triggers", triggerRecords());
        // Writes the first file now, so BM_Reload has something to read from its first iteration
        // on.
        defaults_->synchronize();
    }
    ~Store() {
        // The store is destroyed first, while its folder still exists, and only then is the folder
        // removed.
        defaults_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    platform::UserDefaults& defaults() { return *defaults_; }

private:
    platform::Log log_;
    fs::path folder_;
    std::optional<platform::UserDefaults> defaults_;
};

// The figure asked for: one save (atomic write with fsync) and one reload.
void BM_SaveAndReload(benchmark::State& state) {
    Store store;
    std::int64_t round = 0;
    for (auto _ : state) {
        store.defaults().setInteger("Bench Round", ++round);
        // Because of ||, reload runs only after a successful synchronize; a failure in either one
        // marks the run as skipped.
        if (!store.defaults().synchronize() || !store.defaults().reload()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveAndReload)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
    Store store;
    std::int64_t round = 0;
    for (auto _ : state) {
        store.defaults().setInteger("Bench Round", ++round);
        if (!store.defaults().synchronize()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

void BM_Reload(benchmark::State& state) {
    Store store;
    for (auto _ : state) {
        // Nothing changes between iterations, so every reload reads the file written by the
        // constructor.
        if (!store.defaults().reload()) state.SkipWithError("reload failed");
    }
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMicrosecond);

// Holds the same payload as Store, but as one in-memory dictionary with 79 top-level keys: the 78
// preferences plus Triggers.
Value storeValue() {
    Value::Dictionary store = preferenceKeys();
    store.emplace("Triggers", triggerRecords());
    return Value(std::move(store));
}

// The same pair without the file system: XML text out and back in.
void BM_XmlOnly(benchmark::State& state) {
    Value value = storeValue();
    for (auto _ : state) {
        auto parsed = platform::parsePropertyList(platform::toXmlPropertyList(value));
        if (!parsed) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_XmlOnly)->Unit(benchmark::kMicrosecond);

// The parts of a save and reload on their own, to show where the time goes.
void BM_XmlWrite(benchmark::State& state) {
    Value value = storeValue();
    for (auto _ : state) benchmark::DoNotOptimize(platform::toXmlPropertyList(value));
    // Computed once after the loop, outside the timed part: the byte size of one serialized text.
    state.counters["bytes"] = static_cast<double>(platform::toXmlPropertyList(value).size());
}
BENCHMARK(BM_XmlWrite)->Unit(benchmark::kMicrosecond);

void BM_XmlParse(benchmark::State& state) {
    // The text is made once, before the loop, so only the parse is timed.
    std::string xml = platform::toXmlPropertyList(storeValue());
    for (auto _ : state) benchmark::DoNotOptimize(platform::parsePropertyList(xml));
}
BENCHMARK(BM_XmlParse)->Unit(benchmark::kMicrosecond);

// Writing the finished text: temporary file, fsync, rename, folder fsync.
void BM_AtomicWriteOnly(benchmark::State& state) {
    std::string xml = platform::toXmlPropertyList(storeValue());
    std::string pattern = (fs::temp_directory_path() / "korv-bench-write-XXXXXX").string();
    fs::path folder = ::mkdtemp(pattern.data());
    for (auto _ : state) {
        // Each iteration overwrites the same store.plist in the one folder.
        if (!platform::files::writeFileAtomically(folder / "store.plist", xml, nullptr)) {
            state.SkipWithError("write failed");
        }
    }
    std::error_code ignored;
    // The error_code overload keeps a failed cleanup from throwing.
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_AtomicWriteOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
