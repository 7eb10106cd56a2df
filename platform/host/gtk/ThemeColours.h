#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"

namespace platform::host::gtk {

// What a window drawn with a GTK theme shows: its background and its text.
struct WindowColours {
    graphics::Color background;
    graphics::Color text;
};

// A window styled as a program styles its own: its widget name and a style
// class of its own (empty: none), which a theme's rules may single out.
struct WindowStyle {
    std::string name;
    std::string styleClass;
};

// The colours GTK draws a plain window in with the theme of that name, in a
// process where GTK has started: the theme is found as GTK finds it (its own
// themes, then the user's and the system's data folders), its dark variant
// taken where the settings prefer it or where preferDark asks for it (as a
// program that prefers it for itself draws), and a name GTK cannot find drawn
// as GTK's default theme, as every application on the desktop would draw it.
// Nothing when the theme's window has no colour to read. Where `style` names
// the window, the theme's rules for that name and class are taken too.
std::optional<WindowColours> windowColoursOf(const std::string& theme, bool preferDark = false,
                                             const WindowStyle& style = {});

// The folders GTK takes a theme's style sheets (gtk.css, gtk-dark.css) from,
// in the order it looks: in each of `themeFolders` (the user's data folder's
// "themes", ~/.themes, each system data folder's "themes"), the theme's
// folder for each GTK version it reads, the running GTK's first.
std::vector<std::filesystem::path> styleSheetFolders(const std::vector<std::filesystem::path>& themeFolders,
                                                     const std::string& theme);

// The style sheets' names in those folders.
std::vector<std::string> styleSheetNames();

}  // namespace platform::host::gtk
