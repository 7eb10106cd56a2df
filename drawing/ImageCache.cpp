/*
 * Builds a drawing's image on first request. It looks the stem up in the catalogue and stores in
 * the slot an image of the entry's size whose handler runs the entry's draw operation.
 */
#include "drawing/ImageCache.h"

#include "drawing/DrawingCatalogue.h"

namespace drawing {

StatusIconKit::ImageRef makeSlotImage(StatusIconKit::ImageRef& slot, std::string_view stem) {
    const DrawingEntry* entry = findDrawing(stem);
    if (entry == nullptr) return nullptr;
    auto draw = entry->draw;
    slot = platform::graphics::Image::make(entry->size, [draw](platform::graphics::Context& ctx) {
        draw(ctx);
        return true;
    });
    return slot;
}

}  // namespace drawing
