#pragma once

#include <string_view>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"

// The stored list under the key, element by element; absent gives an empty
// list. Anything else is unreadable: the line is logged, *unreadable is set
// and the list is empty, so the stored value stays until the list is written.
std::vector<platform::Value> readStoredList(platform::UserDefaults& defaults, platform::Log& log,
                                            std::string_view key, std::string_view unreadableLine,
                                            bool* unreadable);
