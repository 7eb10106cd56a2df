#include "platform/host/apps/IconTheme.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <sstream>

#include "platform/graphics/PngImage.h"

namespace platform::host {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxSettingsBytes = 64u << 10;
constexpr std::size_t kMaxIconBytes = 4u << 20;
constexpr double kIconPoints = 32;
constexpr int kIconPixels = 64;  // sharp on a display of two pixels per point

// The value of a "key=value" line of an ini-style text, in any group.
std::optional<std::string> iniValue(std::string_view text, std::string_view wanted) {
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        const auto trim = [](std::string& s) {
            s.erase(0, s.find_first_not_of(" \t"));
            s.erase(s.find_last_not_of(" \t\r") + 1);
        };
        trim(key);
        trim(value);
        if (key == wanted && !value.empty()) return value;
    }
    return std::nullopt;
}

bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

void addTheme(std::vector<std::string>& themes, const std::string& theme) {
    if (isPlainName(theme) && std::find(themes.begin(), themes.end(), theme) == themes.end()) themes.push_back(theme);
}

bool isFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The picture's pixels as premultiplied ARGB, at the scale that makes it an
// icon's size in points.
graphics::Bitmap bitmapOf(GdkPixbuf* pixbuf) {
    graphics::Bitmap bitmap;
    if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
        return bitmap;
    }
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf) != FALSE;
    if (channels < (alpha ? 4 : 3)) return bitmap;
    bitmap.width = gdk_pixbuf_get_width(pixbuf);
    bitmap.height = gdk_pixbuf_get_height(pixbuf);
    bitmap.scale = std::max(bitmap.width, bitmap.height) / kIconPoints;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    bitmap.pixels.reserve(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const guchar* p = pixels + static_cast<std::ptrdiff_t>(y) * stride + x * channels;
            const std::uint32_t a = alpha ? p[3] : 255u;
            const auto premultiplied = [a](guchar c) { return (static_cast<std::uint32_t>(c) * a + 127u) / 255u; };
            bitmap.pixels.push_back(a << 24 | premultiplied(p[0]) << 16 | premultiplied(p[1]) << 8 | premultiplied(p[2]));
        }
    }
    return bitmap;
}

}  // namespace

IconSearch IconSearch::forEnvironment(const files::EnvironmentLookup& env) {
    IconSearch search;
    if (const auto home = env("HOME"); home && fs::path(*home).is_absolute()) {
        search.iconFolders.push_back(fs::path(*home) / ".icons");
    }
    const auto data = files::dataFolders(env);
    for (const fs::path& folder : data) {
        search.iconFolders.push_back(folder / "icons");
        search.pixmapFolders.push_back(folder / "pixmaps");
    }
    if (const fs::path ours = files::preferencesFolder(env); !ours.empty()) {
        const auto text = files::readRegularFile(ours.parent_path() / "gtk-3.0" / "settings.ini", kMaxSettingsBytes);
        const auto theme = text ? iniValue(*text, "gtk-icon-theme-name") : std::nullopt;
        if (theme) addTheme(search.themes, *theme);
    }
    // The themes the chosen one builds on, as its description lists them.
    for (std::size_t index = 0; index < search.themes.size(); ++index) {
        for (const fs::path& folder : search.iconFolders) {
            const auto text = files::readRegularFile(folder / search.themes[index] / "index.theme", kMaxSettingsBytes);
            const auto inherits = text ? iniValue(*text, "Inherits") : std::nullopt;
            if (!inherits) continue;
            std::istringstream names(*inherits);
            for (std::string name; std::getline(names, name, ',');) addTheme(search.themes, name);
            break;
        }
    }
    addTheme(search.themes, "hicolor");
    return search;
}

std::optional<fs::path> findIconFile(std::string_view icon, const IconSearch& search) {
    if (icon.empty()) return std::nullopt;
    if (const fs::path path(icon); path.is_absolute()) {
        return isFile(path) ? std::optional<fs::path>(path) : std::nullopt;
    }
    if (!isPlainName(icon)) return std::nullopt;
    static constexpr std::array<std::string_view, 9> kSizes{"32x32", "48x48", "64x64",   "24x24",   "128x128",
                                                            "256x256", "22x22", "16x16", "scalable"};
    const std::string name(icon);
    for (const std::string& theme : search.themes) {
        for (const std::string_view size : kSizes) {
            for (const fs::path& folder : search.iconFolders) {
                const fs::path apps = folder / theme / std::string(size) / "apps";
                for (const char* suffix : {".png", ".svg"}) {
                    if (const fs::path file = apps / (name + suffix); isFile(file)) return file;
                }
            }
        }
    }
    for (const fs::path& folder : search.pixmapFolders) {
        for (const char* suffix : {".png", ".svg", ".xpm"}) {
            if (const fs::path file = folder / (name + suffix); isFile(file)) return file;
        }
    }
    return std::nullopt;
}

Ref<graphics::Image> iconImage(fs::path file) {
    // Decoded once, on the first draw: the installed applications are many
    // and only a few of them are ever shown.
    auto picture = std::make_shared<std::optional<Ref<graphics::Image>>>();
    return graphics::Image::make({kIconPoints, kIconPoints}, [file = std::move(file), picture](graphics::Context& ctx) {
        if (!picture->has_value()) {
            Ref<graphics::Image> decoded;
            std::error_code error;
            const auto bytes = fs::file_size(file, error);
            if (file.extension() == ".png") {
                // Read by our own decoder: the desktop's loaders tell a file's kind by the
                // shared MIME database, which a data-folder setting may leave out.
                const auto content = files::readRegularFile(file, kMaxIconBytes);
                if (content) {
                    decoded = graphics::imageFromPNG(std::span<const unsigned char>(
                        reinterpret_cast<const unsigned char*>(content->data()), content->size()));
                }
            } else if (!error && bytes <= kMaxIconBytes) {
                if (GdkPixbuf* pixbuf =
                        gdk_pixbuf_new_from_file_at_size(file.c_str(), kIconPixels, kIconPixels, nullptr)) {
                    decoded = graphics::imageOfBitmap(bitmapOf(pixbuf));
                    g_object_unref(pixbuf);
                }
            }
            *picture = decoded;
        }
        const Ref<graphics::Image>& decoded = **picture;
        return decoded && decoded->drawInRect(ctx, {0, 0, kIconPoints, kIconPoints});
    });
}

}  // namespace platform::host
