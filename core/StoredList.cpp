/*
 * Reads a stored list, telling an absent key, which yields an empty list, apart from a value that
 * is not a list, which is logged and flagged.
 */
#include "core/StoredList.h"

std::vector<platform::Value> readStoredList(platform::UserDefaults& defaults, platform::Log& log,
                                            std::string_view key, std::string_view unreadableLine,
                                            bool* unreadable) {
    *unreadable = false;
    const platform::Value stored = defaults.object(key);
    if (stored.isNull()) {
        return {};
    }
    if (const auto* list = stored.asArray()) {
        return *list;
    }
    log.write(unreadableLine);
    *unreadable = true;
    return {};
}
