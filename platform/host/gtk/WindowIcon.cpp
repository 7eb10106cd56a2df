#include "platform/host/gtk/WindowIcon.h"

#include <gtk/gtk.h>

#include "platform/host/gtk/ImageRaster.h"

namespace platform::host::gtk {

namespace {

// The sizes window managers and taskbars draw a window's icon at.
constexpr int kWindowIconPixels[] = {16, 24, 32, 48, 64, 128};

// The drawn picture at each size, largest first; empty when it draws nothing.
GList* drawnIcons(const graphics::Image& drawn) {
    const double points = std::max(drawn.size().width, drawn.size().height);
    GList* icons = nullptr;
    if (points <= 0) return icons;
    for (const int pixels : kWindowIconPixels) {
        if (GdkPixbuf* icon = imagePixbuf(drawn, pixels / points)) {
            icons = g_list_prepend(icons, icon);
        }
    }
    return icons;
}

// The theme's icon at each size, largest first; empty when the theme cannot load it.
GList* themedIcons(GtkIconTheme* theme, const std::string& iconName) {
    GList* icons = nullptr;
    for (const int pixels : kWindowIconPixels) {
        GError* error = nullptr;
        if (GdkPixbuf* icon = gtk_icon_theme_load_icon(theme, iconName.c_str(), pixels, GTK_ICON_LOOKUP_FORCE_SIZE,
                                                       &error)) {
            icons = g_list_prepend(icons, icon);
        }
        g_clear_error(&error);
    }
    return icons;
}

// Every window's icon from now on, and that of the windows already shown
// without one; takes the list. False when it is empty.
bool useIcons(GList* icons) {
    if (icons == nullptr) return false;
    gtk_window_set_default_icon_list(icons);
    // GTK gives the default only to windows that had one when they showed:
    // those shown before any picture was known take it here.
    GList* shown = gtk_window_list_toplevels();
    for (GList* window = shown; window != nullptr; window = window->next) {
        if (gtk_widget_get_realized(GTK_WIDGET(window->data)) && gtk_window_get_icon(GTK_WINDOW(window->data)) == nullptr) {
            gtk_window_set_icon_list(GTK_WINDOW(window->data), icons);
        }
    }
    g_list_free(shown);
    g_list_free_full(icons, g_object_unref);
    return true;
}

}  // namespace

void nameProgram(const std::string& entryId, const std::string& applicationName) {
    g_set_prgname(entryId.c_str());
    // GLib complains when the name is set a second time (a second front end in one process).
    if (g_strcmp0(g_get_application_name(), applicationName.c_str()) != 0) {
        g_set_application_name(applicationName.c_str());
    }
}

void nameProgramClass(const std::string& applicationName) { gdk_set_program_class(applicationName.c_str()); }

bool useThemedIcon(const std::string& iconName, const std::filesystem::path& iconFolder) {
    GtkIconTheme* theme = gtk_icon_theme_get_default();
    if (!iconFolder.empty()) {
        gtk_icon_theme_append_search_path(theme, iconFolder.c_str());
    }
    if (!gtk_icon_theme_has_icon(theme, iconName.c_str())) return false;
    // Not the icon's name: by name GTK gives every window the theme's icon at
    // each size the theme has, up to 512 pixels, and the theme's cache keeps
    // those pictures for the rest of the run (megabytes no taskbar draws).
    return useIcons(themedIcons(theme, iconName));
}

bool useDrawnIcon(const Ref<graphics::Image>& drawn) { return useIcons(drawn ? drawnIcons(*drawn) : nullptr); }

}  // namespace platform::host::gtk
