#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "drawing/DrawingCatalogue.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "tests/platform/graphics/Render.h"

// What the drawing tests share: drawings rasterized (each catalogue picture
// once per scale), colours and boxes compared within a tolerance and spelt
// out in failure messages, and the box of the pixels that pass a test.

inline const drawing::DrawingEntry& entry(std::string_view stem) {
    const drawing::DrawingEntry* e = drawing::findDrawing(stem);
    if (!e) throw std::runtime_error("no drawing " + std::string(stem));
    return *e;
}

using graphics_test::render;

// A catalogue drawing on its design canvas, rasterized once per scale for the
// whole test program (the welcome pictures are thousands of points wide).
inline const platform::graphics::Bitmap& rendered(std::string_view stem, double scale = 1) {
    static std::map<std::pair<std::string, double>, platform::graphics::Bitmap> cache;
    auto key = std::make_pair(std::string(stem), scale);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    const drawing::DrawingEntry& e = entry(stem);
    return cache.emplace(key, render(e.size, scale, e.draw)).first->second;
}

inline bool near(platform::graphics::Color a, platform::graphics::Color b, double tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

// Every edge of `found` within `tolerance` of the same edge of `expected`.
inline bool within(platform::graphics::Rect found, platform::graphics::Rect expected, double tolerance) {
    return std::fabs(found.minX() - expected.minX()) <= tolerance &&
           std::fabs(found.minY() - expected.minY()) <= tolerance &&
           std::fabs(found.maxX() - expected.maxX()) <= tolerance &&
           std::fabs(found.maxY() - expected.maxY()) <= tolerance;
}

inline std::string describe(platform::graphics::Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

inline std::string describe(platform::graphics::Rect r) {
    return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ") to (" + std::to_string(r.maxX()) +
           ", " + std::to_string(r.maxY()) + ")";
}

// Design-space bounds of the whole pixels whose centre lies inside `window`
// and whose colour passes `match`.
inline std::optional<platform::graphics::Rect> boundsWhere(
    const platform::graphics::Bitmap& b, platform::graphics::Rect window,
    const std::function<bool(platform::graphics::Color)>& match) {
    int left = b.width, right = -1, top = b.height, bottom = -1;
    const double s = b.scale;
    for (int py = 0; py < b.height; ++py) {
        for (int px = 0; px < b.width; ++px) {
            const platform::graphics::Point centre{(px + 0.5) / s, (b.height - py - 0.5) / s};
            if (!window.contains(centre) || !match(platform::graphics::colorAt(b, px, py))) continue;
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
    }
    if (right < 0) return std::nullopt;
    return platform::graphics::Rect{left / s, (b.height - bottom - 1) / s, (right - left + 1) / s,
                                    (bottom - top + 1) / s};
}
