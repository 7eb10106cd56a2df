#pragma once

#include <span>
#include <string_view>

#include "drawing/StatusIconKit.h"
#include "platform/graphics/Geometry.h"

namespace drawing {

// One drawing of the kit with its operations. The catalogue is the one list
// of all drawings: the image cache, the render tool and the tests use it.
struct DrawingEntry {
    std::string_view stem;                // "PillOff_status"
    platform::graphics::Size size;        // design canvas, points
    bool resizable = false;
    void (*draw)(platform::graphics::Context&) = nullptr;
    // nullptr for drawings without the resizable form.
    void (*drawWithFrame)(platform::graphics::Context&, platform::graphics::Rect, IconResizing) = nullptr;
    StatusIconKit::ImageRef (*imageOf)() = nullptr;
};

// All 72 drawings: the 25 menu-bar pictures first (in the order of the
// icon-style designs), then the interface pictures, the drawings nothing
// shows, the toolbar icons and the welcome illustrations.
std::span<const DrawingEntry> drawingCatalogue();
// nullptr for an unknown stem.
const DrawingEntry* findDrawing(std::string_view stem);
// The first 25 entries: the menu-bar pictures.
std::span<const DrawingEntry> menuBarDrawings();

}  // namespace drawing
