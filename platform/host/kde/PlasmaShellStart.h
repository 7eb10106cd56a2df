#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::host::kde {

// When the running plasmashell of this user started, from the process table
// under the root (/proc): the latest one drawing on the display (DISPLAY or
// WAYLAND_DISPLAY in its environment), else the latest of all; nothing where
// none runs or the table cannot be read.
std::optional<std::chrono::system_clock::time_point> plasmaShellStarted(const std::filesystem::path& proc,
                                                                        const std::string& display = {});

// The configuration folders as the running plasmashell read its style from
// them: it follows the user's own plasmarc (the first folder's) as it
// changes, but a plasmarc of a later folder (the defaults a Global Theme
// writes) only when it starts. Such a file changed since it started is
// left out, so its layer reads as it did before the theme wrote it; nothing
// is left out where the start is not known.
std::vector<std::filesystem::path> foldersPlasmaShellRead(const std::vector<std::filesystem::path>& configFolders,
                                                          std::optional<std::chrono::system_clock::time_point> started);

}  // namespace platform::host::kde
