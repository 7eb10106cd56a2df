#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Files.h"

namespace platform::host {

// Where the desktop's event sounds are looked up: its sound theme's name and
// the "sounds" folders of the data folders, the user's first.
struct SoundThemeSearch {
    std::string theme = "freedesktop";
    std::vector<std::filesystem::path> folders;
};

// The theme the desktop's settings name and the folders of ${XDG_DATA_HOME}
// and ${XDG_DATA_DIRS}. The name is the first of: the X settings manager's
// (its "Net/SoundThemeName", where Xfce keeps it; nothing when there is no
// manager or it names none), GSettings' org.gnome.desktop.sound theme-name
// (where that schema is installed), "freedesktop".
SoundThemeSearch desktopSoundThemeSearch(const files::EnvironmentLookup& env,
                                         const std::optional<std::string>& xsettingsTheme);

// An event sound of the theme: its file, or disabled (the theme switches the
// event off: nothing is to be played for it).
struct ThemeSound {
    std::filesystem::path file;
    bool disabled = false;
};

// Looks the event sound up as sound themes are searched: the name, then ever
// shorter names ("dialog-warning", then "dialog"); for each, the theme, the
// themes it inherits (index.theme's Inherits, depth first, each once), then
// "freedesktop"; in each theme the folders its index.theme lists for the
// stereo output profile ("stereo" without an index), in each data folder, with
// the language's own subfolder first; the file name.disabled, .oga, .ogg or
// .wav. Nothing when no theme has it or the name is not a plain name.
std::optional<ThemeSound> findThemeSound(std::string_view name, const SoundThemeSearch& search);

}  // namespace platform::host
