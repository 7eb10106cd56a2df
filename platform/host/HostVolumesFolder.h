#pragma once

#include <filesystem>

#include "platform/foundation/Files.h"

namespace platform::host {

// The folder where the desktop mounts the user's removable media, below a
// root folder: /media/<user> or /run/media/<user> when the machine has one,
// else /media. The user is $USER (else $LOGNAME); a name that is not a plain
// file name is not used.
std::filesystem::path removableMediaFolder(const files::EnvironmentLookup& env,
                                           const std::filesystem::path& root = "/");

}  // namespace platform::host
