/*
 * Turns the icon text of a desktop entry into a 32-point image that is looked up only when first
 * drawn. ApplicationIcons fills a Lookup with GTK's search path and the theme named by the
 * settings file. image() wraps a drawing closure that, on its first draw, asks Lookup::find and
 * keeps the answer, even a null one, in a slot shared by every copy of the closure. find turns the
 * text into a GIcon and asks the theme for a 64-pixel icon. decode reads PNG files with the
 * program's own decoder and any other format through GdkPixbuf, which bitmapOf converts.
 */
#include "platform/host/apps/IconTheme.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/graphics/PngImage.h"

namespace platform::host {

namespace {

namespace fs = std::filesystem;

// Largest settings.ini read: 64 KiB.
constexpr std::size_t kMaxSettingsBytes = 64u << 10;
// Largest icon file decoded: 4 MiB; a larger one yields no picture.
constexpr std::size_t kMaxIconBytes = 4u << 20;
// The image's side in points; a bitmap's scale is its longest side divided by this.
constexpr double kIconPoints = 32;
// Asked of the theme with a forced size, so a bitmap comes back at scale 64 / 32 = 2.
constexpr int kIconPixels = 64;  // sharp on a display of two pixels per point

// The icon theme GTK's settings files name ("gtk-icon-theme-name" of
// gtk-3.0/settings.ini), read as GTK reads them: the user's file first, then
// the desktop's defaults in the other configuration folders.
std::optional<std::string> settingsIconTheme(const files::EnvironmentLookup& env) {
    // The folders are tried in the order configurationFolders gives, and the first that names a
    // theme wins.
    for (const fs::path& folder : files::configurationFolders(env)) {
        const auto text = files::readRegularFile(folder / "gtk-3.0" / "settings.ini", kMaxSettingsBytes);
        if (!text) continue;
        GKeyFile* file = g_key_file_new();
        // When the data does not load, no string is asked for and the theme stays null.
        gchar* theme = g_key_file_load_from_data(file, text->data(), text->size(), G_KEY_FILE_NONE, nullptr)
                           ? g_key_file_get_string(file, "Settings", "gtk-icon-theme-name", nullptr)
                           : nullptr;
        g_key_file_unref(file);
        std::optional<std::string> name;
        // An empty name counts as none, so the next folder is tried.
        if (theme != nullptr && *theme != '\0') name = theme;
        g_free(theme);
        if (name) return name;
    }
    return std::nullopt;
}

// The picture's pixels as premultiplied ARGB, at the scale that makes it an
// icon's size in points.
graphics::Bitmap bitmapOf(GdkPixbuf* pixbuf) {
    graphics::Bitmap bitmap;
    // Only 8-bit RGB pictures are converted; any other gives an empty bitmap, which is drawn as
    // nothing.
    if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
        return bitmap;
    }
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf) != FALSE;
    // Too few channels for the layout claimed also gives an empty bitmap.
    if (channels < (alpha ? 4 : 3)) return bitmap;
    bitmap.width = gdk_pixbuf_get_width(pixbuf);
    bitmap.height = gdk_pixbuf_get_height(pixbuf);
    // For example, a 64×48 picture has scale 64 / 32 = 2, so it is drawn 32 points wide.
    bitmap.scale = std::max(bitmap.width, bitmap.height) / kIconPoints;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    bitmap.pixels.reserve(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Rows are stepped by the row stride, since a row may be padded beyond width ×
            // channels.
            const guchar* p = pixels + static_cast<std::ptrdiff_t>(y) * stride + x * channels;
            const std::uint32_t a = alpha ? p[3] : 255u;
            // Rounded to the nearest value: a channel of 200 at alpha 128 gives (25600 + 127) /
            // 255 = 100.
            const auto premultiplied = [a](guchar c) { return (static_cast<std::uint32_t>(c) * a + 127u) / 255u; };
            // Packed with alpha in the top byte, then red, green and blue.
            bitmap.pixels.push_back(a << 24 | premultiplied(p[0]) << 16 | premultiplied(p[1]) << 8 | premultiplied(p[2]));
        }
    }
    return bitmap;
}

// The picture of the icon the theme found.
Ref<graphics::Image> decode(GtkIconInfo* info) {
    const char* name = gtk_icon_info_get_filename(info);
    const fs::path file = name != nullptr ? fs::path(name) : fs::path();
    if (file.extension() == ".png") {
        // Read by our own decoder: the desktop's loaders tell a file's kind by the
        // shared MIME database, which a data-folder setting may leave out.
        const auto content = files::readRegularFile(file, kMaxIconBytes);
        if (!content) return nullptr;
        return graphics::imageFromPNG(std::span<const unsigned char>(
            reinterpret_cast<const unsigned char*>(content->data()), content->size()));
    }
    std::error_code error;
    // A size that cannot be read rejects the file as well, before GTK is asked to load it.
    if (!file.empty() && (fs::file_size(file, error) > kMaxIconBytes || error)) return nullptr;
    GdkPixbuf* pixbuf = gtk_icon_info_load_icon(info, nullptr);
    if (pixbuf == nullptr) return nullptr;
    Ref<graphics::Image> decoded = graphics::imageOfBitmap(bitmapOf(pixbuf));
    // Released only after bitmapOf has copied its pixels into the bitmap's own vector.
    g_object_unref(pixbuf);
    return decoded;
}

}  // namespace

// The folders and settings of the environment, and GTK's theme made from
// them on the first lookup.
struct ApplicationIcons::Lookup {
    // Kept for the whole Lookup, because the theme is given pointers into these strings.
    std::vector<std::string> searchPath;
    std::optional<std::string> settingsTheme;
    Log* log = nullptr;
    // Owned here and released in the destructor or when it is replaced.
    GtkIconTheme* theme = nullptr;
    // Whether the current theme was set to follow a screen.
    bool onScreen = false;

    ~Lookup() {
        if (theme != nullptr) g_object_unref(theme);
    }

    GtkIconTheme* iconTheme() {
        GdkScreen* screen = gdk_screen_get_default();
        // A theme made before GTK opened its screen gives way to the screen's.
        if (theme != nullptr && (onScreen || screen == nullptr)) return theme;
        if (theme != nullptr) g_object_unref(theme);
        theme = gtk_icon_theme_new();
        onScreen = screen != nullptr;
        std::vector<const gchar*> folders;
        for (const std::string& folder : searchPath) folders.push_back(folder.c_str());
        // This list replaces GTK's default search path, so only the environment's folders are
        // searched.
        gtk_icon_theme_set_search_path(theme, folders.data(), static_cast<gint>(folders.size()));
        if (onScreen) {
            gtk_icon_theme_set_screen(theme, screen);
        } else {
            // The settings file's theme is set only when there is no screen; otherwise the
            // screen's settings choose the theme.
            if (settingsTheme) gtk_icon_theme_set_custom_theme(theme, settingsTheme->c_str());
            if (log != nullptr) {
                log->writeOnce("ui.iconTheme",
                               "No screen to follow the icon theme of, application icons come from the theme "
                               "of the GTK settings file");
            }
        }
        return theme;
    }

    Ref<graphics::Image> find(const std::string& icon) {
        GIcon* named = g_icon_new_for_string(icon.c_str(), nullptr);
        if (named == nullptr) return nullptr;
        // FORCE_SIZE makes GTK scale the icon to 64 pixels even when the theme has only other
        // sizes.
        GtkIconInfo* info = gtk_icon_theme_lookup_by_gicon(iconTheme(), named, kIconPixels, GTK_ICON_LOOKUP_FORCE_SIZE);
        g_object_unref(named);
        if (info == nullptr) return nullptr;
        Ref<graphics::Image> decoded = decode(info);
        g_object_unref(info);
        return decoded;
    }
};

ApplicationIcons::ApplicationIcons(const files::EnvironmentLookup& env, Log* log)
    : lookup_(std::make_shared<Lookup>()) {
    // GTK's own search path, from the environment given.
    const std::vector<fs::path> data = files::dataFolders(env);
    // The order is the first data folder's icons, then ~/.icons, then the other folders' icons,
    // then their pixmaps; with folders A and B this gives A/icons, ~/.icons, B/icons, B/pixmaps.
    if (!data.empty()) lookup_->searchPath.push_back((data.front() / "icons").string());
    // HOME is used only when set to an absolute path.
    if (const auto home = env("HOME"); home && fs::path(*home).is_absolute()) {
        lookup_->searchPath.push_back((fs::path(*home) / ".icons").string());
    }
    for (std::size_t i = 1; i < data.size(); ++i) lookup_->searchPath.push_back((data[i] / "icons").string());
    for (std::size_t i = 1; i < data.size(); ++i) lookup_->searchPath.push_back((data[i] / "pixmaps").string());
    // The settings file is read once, here, and not again on later lookups.
    lookup_->settingsTheme = settingsIconTheme(env);
    lookup_->log = log;
}

// An empty icon text returns the fallback itself, with no deferred image.
Ref<graphics::Image> ApplicationIcons::image(std::string icon, Ref<graphics::Image> fallback) const {
    if (icon.empty()) return fallback;
    // Shared so that every copy of the drawing closure looks the icon up at most once.
    auto picture = std::make_shared<std::optional<Ref<graphics::Image>>>();
    return graphics::Image::make(
        {kIconPoints, kIconPoints},
        [lookup = lookup_, icon = std::move(icon), fallback = std::move(fallback), picture](graphics::Context& ctx) {
            if (!picture->has_value()) *picture = lookup->find(icon);
            // A lookup that found nothing draws the fallback on this draw and on every later one.
            const Ref<graphics::Image>& shown = picture->value() ? picture->value() : fallback;
            // False when neither the icon nor a fallback exists to draw.
            return shown && shown->drawInRect(ctx, {0, 0, kIconPoints, kIconPoints});
        });
}

}  // namespace platform::host
