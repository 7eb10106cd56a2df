#pragma once

#include <string_view>

#include "drawing/StatusIconKit.h"

namespace drawing {

// Fills an empty image slot with the image of the catalogue's drawing `stem`
// (its design size; a handler that runs the drawing's design-size
// operation). An unknown stem leaves the slot empty and answers nothing.
StatusIconKit::ImageRef makeSlotImage(StatusIconKit::ImageRef& slot, std::string_view stem);

// The kit's image cache: one slot per drawing, filled on the first request
// and never replaced, so every caller gets the identical image object for
// the life of the process. Main thread only: no lock guards the slots.
inline StatusIconKit::ImageRef cachedImage(StatusIconKit::ImageRef& slot, std::string_view stem) {
    if (slot) return slot;
    return makeSlotImage(slot, stem);
}

}  // namespace drawing
