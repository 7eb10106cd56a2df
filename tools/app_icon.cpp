// app-icon FOLDER PIXELS...: the application's icon for the desktop's menus,
// drawn from the kit's heart-and-pill picture at each size into the icon
// theme's layout: FOLDER/<N>x<N>/apps/com.qz.Korvane.png.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/DrawingCatalogue.h"

namespace {

// Renders the drawing at a scale of pixels divided by the drawing's width, by integer division, so
// a drawing 16 wide asked for 48 pixels is scaled by 3.
bool writeIcon(const drawing::DrawingEntry& entry, const std::filesystem::path& folder, int pixels) {
    auto image = entry.imageOf();
    const std::vector<unsigned char> png = image ? image->encodePNG(pixels / entry.size.width) : std::vector<unsigned char>{};
    const std::string size = std::to_string(pixels) + "x" + std::to_string(pixels);
    const std::filesystem::path file = folder / size / "apps" / "com.qz.Korvane.png";
    std::error_code error;
    // A failure to create the folders is not reported here; the write that follows then fails and
    // reports it.
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A drawing that yields no image leaves png empty, which counts as a failure too.
    if (png.empty() || !out) {
        std::fprintf(stderr, "app-icon: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    // atoi gives 0 for text that is no number, so such a size fails the check below.
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty() || std::any_of(sizes.begin(), sizes.end(), [](int pixels) { return pixels <= 0; })) {
        std::fprintf(stderr, "usage: app-icon FOLDER PIXELS...\n");
        return 2;
    }
    const drawing::DrawingEntry* entry = drawing::findDrawing("HeartPill");
    if (entry == nullptr) {
        std::fprintf(stderr, "app-icon: the icon's drawing is missing\n");
        return 1;
    }
    // Stops at the first size that fails; the sizes written before it stay on disk.
    for (const int pixels : sizes) {
        if (!writeIcon(*entry, argv[1], pixels)) return 1;
    }
    return 0;
}
