#pragma once

#include <filesystem>

#include "platform/foundation/Files.h"

namespace platform::host {

// Korvane's data (the strings table and the sounds), found from the running
// program's own place, so that an installation works wherever its prefix is
// and the program names no folder of the machine that built it:
// $KORV_RESOURCES when set; else <program's folder>/<relativeToProgram> (an
// installation: its lib/korvane/ beside share/korvane/); else
// <program's folder>/share/korvane (the build tree). Empty when none holds
// the strings table.
std::filesystem::path dataFolder(const files::EnvironmentLookup& env, const std::filesystem::path& program,
                                 const std::filesystem::path& relativeToProgram);

}  // namespace platform::host
