#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "drawing/Resizing.h"
#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"

// What the welcome window's illustrations share: their canvas, the frame that
// fits it into a caller's rectangle, numbered palettes, the ways a shape is
// painted (plain, even-odd, in a turned frame, inside a clip) and the grey
// floor rule the depicted objects stand on.
namespace drawing::welcome {

// Every illustration is designed on this canvas, origin bottom-left, y up.
inline constexpr platform::graphics::Size kCanvasSize{2692, 834};
inline constexpr platform::graphics::Rect kCanvas{0, 0, 2692, 834};

// Saves the state, places the canvas into `frame` by the kit's fitting rule
// (translate to the fitted origin, scale by fitted size / canvas size), runs
// `paint`, and restores the state: the caller gets its transform, clip and
// colours back.
void drawFramed(platform::graphics::Context& ctx, platform::graphics::Rect frame, IconResizing resizing,
                const std::function<void()>& paint);

// A drawing's opaque colours, numbered from 1 in the order listed.
class Palette {
public:
    Palette(std::initializer_list<platform::graphics::Color> colours) : colours_(colours) {}

    // A number outside 1..size() answers the clear colour, which paints nothing.
    platform::graphics::Color operator[](int number) const;
    int size() const { return static_cast<int>(colours_.size()); }

private:
    std::vector<platform::graphics::Color> colours_;
};

// One shape, filled once with one colour by the path's own winding rule.
void fillShape(platform::graphics::Context& ctx, const platform::graphics::BezierPath& path,
               platform::graphics::Color colour);
// The same with the even-odd rule set on the path first.
void fillEvenOdd(platform::graphics::Context& ctx, platform::graphics::BezierPath path,
                 platform::graphics::Color colour);
void fillRect(platform::graphics::Context& ctx, platform::graphics::Rect rect, platform::graphics::Color colour);
void fillOval(platform::graphics::Context& ctx, platform::graphics::Rect rect, platform::graphics::Color colour);

// An element that stands turned: in a saved state, translate to `pivot`,
// rotate by `radians` (counter-clockwise, y up) and fill the oval `around`
// (given about the origin).
void fillTurnedOval(platform::graphics::Context& ctx, platform::graphics::Point pivot, double radians,
                    platform::graphics::Rect around, platform::graphics::Color colour);

// Shapes that show only inside an outline: in a saved state, begin a
// transparency layer, clip to `clip`, run `paint`, end the layer, restore.
void paintClipped(platform::graphics::Context& ctx, const platform::graphics::BezierPath& clip,
                  const std::function<void()>& paint);

// The floor rule: the grey band across the canvas under the depicted objects,
// the last shape of every illustration. Most illustrations place it here;
// some move it (the light menu picture half a unit lower, the features
// pictures 33 units to the right) and pass their own rectangle.
inline constexpr platform::graphics::Rect kFloorRule{0.18, 20.46, 2691.65, 4.17};
inline constexpr platform::graphics::Color kFloorRuleDark{0.259, 0.259, 0.259, 1};
inline constexpr platform::graphics::Color kFloorRuleLight{0.835, 0.835, 0.835, 1};
void paintFloorRule(platform::graphics::Context& ctx, platform::graphics::Color colour,
                    platform::graphics::Rect rule = kFloorRule);

}  // namespace drawing::welcome
