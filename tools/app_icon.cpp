// app-icon OUT.png PIXELS: the application's icon for the desktop's menus,
// drawn from the kit's heart-and-pill picture at PIXELS by PIXELS.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "drawing/DrawingCatalogue.h"

int main(int argc, char** argv) {
    const int pixels = argc == 3 ? std::atoi(argv[2]) : 0;
    if (pixels <= 0) {
        std::fprintf(stderr, "usage: app-icon OUT.png PIXELS\n");
        return 2;
    }
    const drawing::DrawingEntry* entry = drawing::findDrawing("HeartPill");
    auto image = entry ? entry->imageOf() : nullptr;
    const std::vector<unsigned char> png =
        image ? image->encodePNG(pixels / entry->size.width) : std::vector<unsigned char>{};
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (png.empty() || !out) {
        std::fprintf(stderr, "app-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
