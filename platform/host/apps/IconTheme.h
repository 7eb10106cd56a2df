#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/DataFolders.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

namespace platform::host {

// Where icons are looked up: the icon folders (~/.icons, then each data
// folder's "icons") with their themes in order (the user's theme and the
// themes it inherits, then "hicolor"), and the plain picture folders (each
// data folder's "pixmaps").
struct IconSearch {
    std::vector<std::filesystem::path> iconFolders;
    std::vector<std::string> themes;
    std::vector<std::filesystem::path> pixmapFolders;

    // The user's settings name the theme (GTK's "gtk-icon-theme-name").
    static IconSearch forEnvironment(const files::EnvironmentLookup& env);
};

// The file of the icon an application names: the file itself when it names
// one by its full path, else the theme's picture at the size nearest an icon
// of the pickers (PNG before SVG), else a plain picture; nothing when none exists.
std::optional<std::filesystem::path> findIconFile(std::string_view icon, const IconSearch& search);

// The picture of an icon file, 32 points square, read when first drawn (an
// unreadable file draws nothing).
Ref<graphics::Image> iconImage(std::filesystem::path file);

}  // namespace platform::host
