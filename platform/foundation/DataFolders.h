#pragma once

#include <filesystem>
#include <vector>

#include "platform/foundation/Files.h"

namespace platform::files {

// The folders shared data is looked up in, the user's first:
// ${XDG_DATA_HOME:-$HOME/.local/share}, then each folder of
// ${XDG_DATA_DIRS:-/usr/local/share:/usr/share}; relative ones are ignored.
std::vector<std::filesystem::path> dataFolders(const EnvironmentLookup& env);

}  // namespace platform::files
