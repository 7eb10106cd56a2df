#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"

namespace platform::host::panel {

// What decides the style sheets the shell draws with.
struct ShellStyle {
    std::string mode = "user";  // its session mode ("classic" for GNOME Classic)
    bool highContrast = false;  // the desktop's high-contrast setting
    std::string userTheme;      // the theme the user-theme extension loads; empty: none runs
    bool operator==(const ShellStyle&) const = default;
};

// Where the shell finds its files.
struct ShellFolders {
    std::vector<std::filesystem::path> dataFolders;   // files::dataFolders: the user's, then the system's
    std::vector<std::filesystem::path> themeFolders;  // where themes are installed (gtkThemeFolders)
};

// The top bar's background as the shell's style sheets give it: its default
// sheet (the session mode's, from the mode's theme resource or the system's
// data folders, the high-contrast one where that is set and exists) with the
// user theme's sheet over it.
struct TopBarReading {
    std::optional<graphics::Color> colour;  // nothing: no sheet gives one that can be read
    std::string sheets;                     // the sheets read, for the log
};

// Reads the sheets; stops early (answering nothing) once `cancelled` is set.
// Plain file reading: for a thread of its own.
TopBarReading readTopBar(const ShellStyle& style, const ShellFolders& folders, const std::atomic<bool>& cancelled);

// The value of a text member of a session mode's JSON file; nothing where
// there is none.
std::optional<std::string> modeText(const std::string& json, const std::string& key);

}  // namespace platform::host::panel
