#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Appearance.h"

namespace platform::host::kde {

// One value of KDE's configuration as its own programs see it: the file of
// that name in each configuration folder (the user's first, as
// files::configurationFolders lists them), the first folder that holds the key
// winning, unless a later folder marks the key or its group immutable
// ("[$i]"), which a desktop's administrator does to keep it. A Global Theme
// writes its choices into a folder of defaults after the user's, so a new
// account has them there alone. Nothing where no file holds the key.
std::optional<std::string> configValue(const std::vector<std::filesystem::path>& folders, std::string_view file,
                                       std::string_view group, std::string_view key);

// The colour scheme's light or dark look by its window background: as
// kdeglobals holds it (applying a scheme writes its colours there), else in
// the file of the scheme kdeglobals names (color-schemes/NAME.colors, the
// first data folder holding it); light, KDE's default, where neither tells.
ui::Appearance colorSchemeLook(const std::vector<std::filesystem::path>& configFolders,
                               const std::vector<std::filesystem::path>& dataFolders);

// The files the colour scheme is read from, to be watched: kdeglobals in the
// configuration folders and the named scheme's own file in each data folder's
// color-schemes (a person saving changes to the scheme in use edits it there).
struct SchemeFiles {
    std::vector<std::filesystem::path> folders;
    std::vector<std::string> names;
    bool operator==(const SchemeFiles&) const = default;
};
SchemeFiles colorSchemeFiles(const std::vector<std::filesystem::path>& configFolders,
                             const std::vector<std::filesystem::path>& dataFolders);

// The Plasma style Plasma draws: plasmarc's [Theme] name as it cascades,
// where a data folder holds that style (its metadata), else the default one.
std::string plasmaStyleName(const std::vector<std::filesystem::path>& configFolders,
                            const std::vector<std::filesystem::path>& dataFolders);

// The folders a style's files are looked up in, the user's data folder first.
std::vector<std::filesystem::path> plasmaStyleFolders(const std::vector<std::filesystem::path>& dataFolders,
                                                      std::string_view style);

// Plasma's panel, light or dark by the colours it is drawn in: the style's
// own colours (the first of its folders holding a "colors" file), else, for
// a style without one, the colour scheme's.
ui::Appearance plasmaStyleLook(const std::vector<std::filesystem::path>& configFolders,
                               const std::vector<std::filesystem::path>& dataFolders);
// The same for the named style.
ui::Appearance plasmaStyleLook(std::string_view style, const std::vector<std::filesystem::path>& configFolders,
                               const std::vector<std::filesystem::path>& dataFolders);

}  // namespace platform::host::kde
