// PNG data from the preferences (the custom status pictures): decoded under
// the limits the program uses, fitted to the size it is drawn at, and drawn.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/graphics/PngImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small pictures only, so that each run stays quick; the checks before
    // decoding are the same at any limit.
    const platform::graphics::PngLimits limits{.maxBytes = 1u << 20, .maxWidth = 512, .maxHeight = 512};
    const auto image = platform::graphics::imageFromPNG(std::span(data, size), limits);
    if (!image) return 0;
    const auto fitted = platform::graphics::imageFittedWithin(image, 32);
    if (!fitted || fitted->size().width > 32 || fitted->size().height > 32) std::abort();
    fitted->rasterize(2.0);
    return 0;
}
