/*
 * Reads a GTK theme's window colours and says where the theme's style sheets live. windowColoursOf
 * switches the default GtkSettings to the theme, styles a throwaway top-level window and reads its
 * normal background and text colours; the settings stay switched after it returns.
 * styleSheetFolders pairs each theme folder with the version folders from versionFolders, and
 * styleSheetNames gives the file names looked for in them.
 */
#include "platform/host/gtk/ThemeColours.h"

#include <gtk/gtk.h>

namespace platform::host::gtk {

namespace {

graphics::Color colourOf(const GdkRGBA& rgba) { return {rgba.red, rgba.green, rgba.blue, rgba.alpha}; }

// GTK reads "gtk-3.N" folders from its own minor version down, even ones
// only, from 3.14 on; older themes keep theirs in "gtk-3.0".
std::vector<std::string> versionFolders() {
    std::vector<std::string> names;
    // An odd minor rounds down to even. Minor 24 gives gtk-3.24, gtk-3.22 and so on down to
    // gtk-3.14, then gtk-3.0; minor 23 starts at gtk-3.22; any minor below 14 leaves only gtk-3.0.
    for (int minor = static_cast<int>(gtk_get_minor_version()) & ~1; minor >= 14; minor -= 2) {
        names.push_back("gtk-3." + std::to_string(minor));
    }
    names.emplace_back("gtk-3.0");
    return names;
}

}  // namespace

std::optional<WindowColours> windowColoursOf(const std::string& theme, bool preferDark, const WindowStyle& as) {
    GtkSettings* settings = gtk_settings_get_default();
    if (settings == nullptr) return std::nullopt;
    // The name set here outweighs the desktop's own; the dark variant stays
    // as the settings files prefer it, unless asked for.
    if (preferDark) g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, nullptr);
    g_object_set(settings, "gtk-theme-name", theme.c_str(), nullptr);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkStyleContext* style = gtk_widget_get_style_context(window);
    // The name and style class let the theme's selectors for a particular kind of window apply to
    // this one.
    if (!as.name.empty()) gtk_widget_set_name(window, as.name.c_str());
    if (!as.styleClass.empty()) gtk_style_context_add_class(style, as.styleClass.c_str());
    GdkRGBA* background = nullptr;
    GdkRGBA* text = nullptr;
    // Both colours come back as new GdkRGBA copies, which are freed below; colours is set only if
    // both were found.
    gtk_style_context_get(style, GTK_STATE_FLAG_NORMAL, GTK_STYLE_PROPERTY_BACKGROUND_COLOR, &background,
                          GTK_STYLE_PROPERTY_COLOR, &text, nullptr);
    std::optional<WindowColours> colours;
    if (background != nullptr && text != nullptr) colours = WindowColours{colourOf(*background), colourOf(*text)};
    if (background != nullptr) gdk_rgba_free(background);
    if (text != nullptr) gdk_rgba_free(text);
    gtk_widget_destroy(window);
    return colours;
}

std::vector<std::filesystem::path> styleSheetFolders(const std::vector<std::filesystem::path>& themeFolders,
                                                     const std::string& theme) {
    std::vector<std::filesystem::path> folders;
    // A name that is empty, holds '/', or is '.' or '..' would not name one folder inside each
    // theme folder, so it gives none.
    if (theme.empty() || theme.find('/') != std::string::npos || theme == "." || theme == "..") return folders;
    const auto versions = versionFolders();
    for (const auto& themes : themeFolders) {
        // The result lists each theme folder in turn, newest version folder first:
        // themes/Name/gtk-3.24 and so on down to themes/Name/gtk-3.0, then the next theme folder.
        for (const auto& version : versions) folders.push_back(themes / theme / version);
    }
    return folders;
}

std::vector<std::string> styleSheetNames() { return {"gtk.css", "gtk-dark.css"}; }

}  // namespace platform::host::gtk
