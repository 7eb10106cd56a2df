// The preferences store loading an arbitrary file: whatever it keeps must
// survive a save and a fresh load unchanged, and a file it cannot use must
// not end the program.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "WorkFolder.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

namespace {

std::string storedForm(const platform::UserDefaults& store) {
    platform::Value persistent = platform::Value::dictionary();
    for (const auto& key : store.persistentKeys()) persistent.set(key, store.object(key));
    return platform::toXmlPropertyList(persistent);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const WorkFolder work;
    const std::filesystem::path& folder = work.path();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / platform::kDefaultsFileName;
    if (!platform::files::writeFileAtomically(file, std::string_view(reinterpret_cast<const char*>(data), size))) {
        std::abort();
    }
    platform::Log log(platform::Log::Sink::Capture);
    platform::UserDefaults store(file, log);
    // A change makes the save write the whole store back.
    store.setInteger("fuzz marker", 1);
    store.removeObject("fuzz marker");
    const std::string before = storedForm(store);
    if (!store.synchronize()) {
        // Only a value the property-list form cannot hold may refuse to save.
        if (!before.empty()) std::abort();
        return 0;
    }
    platform::UserDefaults reloaded(file, log);
    if (storedForm(reloaded) != before) std::abort();
    return 0;
}
