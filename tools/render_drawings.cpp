// render-drawings OUTDIR: writes every drawing of the kit as <stem>.png (1x)
// and <stem>@2x.png (2x) for a look. Exits non-zero when any image fails.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "drawing/DrawingCatalogue.h"

namespace {

// Binary write that truncates any existing file; the stream state afterwards is the result, so a
// failed open or a short write both give false.
bool writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render-drawings OUTDIR\n");
        return 2;
    }
    std::filesystem::path outDir = argv[1];
    std::error_code error;
    // The error_code overload reports failure instead of throwing; an existing directory is not an
    // error.
    std::filesystem::create_directories(outDir, error);
    if (error) {
        std::fprintf(stderr, "render-drawings: cannot create %s: %s\n", outDir.c_str(), error.message().c_str());
        return 1;
    }

    int failures = 0;
    for (const drawing::DrawingEntry& entry : drawing::drawingCatalogue()) {
        // The image is fetched once and used for both scales, so a null image counts as two
        // failures.
        auto image = entry.imageOf();
        for (int scale : {1, 2}) {
            std::string name(entry.stem);
            name += scale == 1 ? ".png" : "@2x.png";
            // An empty buffer marks failure, whether the image is null or encoding produced
            // nothing.
            std::vector<unsigned char> png = image ? image->encodePNG(scale) : std::vector<unsigned char>{};
            if (png.empty() || !writeFile(outDir / name, png)) {
                std::fprintf(stderr, "render-drawings: failed to render %s\n", name.c_str());
                ++failures;
            }
        }
    }
    std::printf("render-drawings: %zu drawings, %d failures\n", drawing::drawingCatalogue().size(), failures);
    // Exit code 1 covers both a directory failure and any image failure; 2 is reserved for bad
    // usage.
    return failures == 0 ? 0 : 1;
}
