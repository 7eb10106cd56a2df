/*
 * Helpers for the welcome illustrations' tests. rendered rasterizes a catalogue drawing through a
 * Cairo context and memoizes the bitmap per name and scale. boundsWhere scans that bitmap for
 * pixels passing a colour predicate and returns their box in y-up design units. within compares
 * two boxes edge by edge, and the two describe overloads format colours and boxes for failure
 * messages.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "drawing/DrawingCatalogue.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/CairoContext.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

// What the welcome illustrations' tests share: each picture rasterized once
// per scale, and the box of the pixels that pass a test of their colour.

// Each illustration is rasterized once per scale for the whole program.
inline const platform::graphics::Bitmap& rendered(const std::string& stem, double scale = 1) {
    // A function-local static, so the cache lasts for the whole test program. std::map never
    // relocates its values, so returned references stay valid after later insertions.
    static std::map<std::pair<std::string, double>, platform::graphics::Bitmap> cache;
    auto key = std::make_pair(stem, scale);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    const drawing::DrawingEntry* e = drawing::findDrawing(stem);
    // An unknown name throws instead of returning a reference.
    if (!e) throw std::runtime_error("no drawing " + stem);
    // The bitmap gets the pixel size of the drawing at this scale, while the context receives the
    // scale itself, so the drawing code still works in design units.
    platform::graphics::PixelSize pixels = platform::graphics::pixelSizeFor(e->size, scale);
    platform::graphics::CairoContext ctx(pixels.width, pixels.height, scale);
    e->draw(ctx);
    return cache.emplace(key, ctx.bitmap()).first->second;
}

inline std::string describe(platform::graphics::Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

inline std::string describe(platform::graphics::Rect r) {
    return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ") to (" + std::to_string(r.maxX()) +
           ", " + std::to_string(r.maxY()) + ")";
}

// Design-space bounds of the whole pixels inside `window` (1x) that pass `match`.
inline std::optional<platform::graphics::Rect> boundsWhere(
    const platform::graphics::Bitmap& b, platform::graphics::Rect window,
    const std::function<bool(platform::graphics::Color)>& match) {
    // The box starts empty, with right and bottom at −1. The first match sets all four bounds, and
    // right < 0 afterwards means nothing matched.
    int left = b.width, right = -1, top = b.height, bottom = -1;
    for (int py = 0; py < b.height; ++py) {
        // Bitmap rows run downward while design y runs upward, so the centre of row py sits at
        // height − py − 0.5. The window is tested against pixel centres in 1x units.
        const double y = b.height - py - 0.5;
        if (y < window.minY() || y >= window.maxY()) continue;
        for (int px = 0; px < b.width; ++px) {
            const double x = px + 0.5;
            if (x < window.minX() || x >= window.maxX() || !match(platform::graphics::colorAt(b, px, py))) continue;
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
    }
    if (right < 0) return std::nullopt;
    // The lowest matched row has its lower edge at height − bottom − 1. In a 25-row bitmap, rows 3
    // to 4 give minY 20 and height 2.
    return platform::graphics::Rect{static_cast<double>(left), static_cast<double>(b.height - bottom - 1),
                                    static_cast<double>(right - left + 1), static_cast<double>(bottom - top + 1)};
}

// Each of the four edges may be off by up to the tolerance on its own, so a box can be shifted or
// resized by that much.
inline bool within(platform::graphics::Rect found, platform::graphics::Rect expected, double tolerance) {
    return std::fabs(found.minX() - expected.minX()) <= tolerance &&
           std::fabs(found.minY() - expected.minY()) <= tolerance &&
           std::fabs(found.maxX() - expected.maxX()) <= tolerance &&
           std::fabs(found.maxY() - expected.maxY()) <= tolerance;
}
