#pragma once

// A simulated host kept for a whole fuzzing run (making one per input would
// dominate the time), its folders in memory when the machine offers that, and
// the fuzz input read as a stored preferences dictionary.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/sim/SimPlatform.h"

// Hold it before whatever refers to it, so that it goes last at exit (and
// takes its temporary home folder with it).
inline std::unique_ptr<platform::sim::SimPlatform> makeFuzzHost() {
    if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 0);
    return platform::sim::makeSimulatedPlatform();
}

// The input as the persistent domain: a property list holding a dictionary.
// Nothing when it is not one.
inline std::optional<platform::Value::Dictionary> storedDictionary(const std::uint8_t* data, std::size_t size) {
    const auto value = platform::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value || !value->isDictionary()) return std::nullopt;
    return *value->asDictionary();
}

// Empties the store and the log, then stores the entries.
inline void replaceStore(platform::sim::SimPlatform& host, const platform::Value::Dictionary& entries) {
    for (const auto& key : host.defaults->persistentKeys()) host.defaults->removeObject(key);
    for (const auto& [key, value] : entries) host.defaults->setObject(key, value);
    host.log->clear();
}
