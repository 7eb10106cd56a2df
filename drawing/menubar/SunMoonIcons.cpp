/*
 * Draws the two sun-and-moon status icons into a frame. Each method hands withResizedCanvas the
 * shared 15-by-15 design size, the frame and the resizing mode, then draws in design coordinates
 * inside the callback and ignores the number it receives. The idle icon is one filled crescent
 * path. The running icon fills an 8-point disc, then fills one path holding ten rays built from
 * the kSunRays table plus an inner oval.
 */
#include "drawing/Resizing.h"
#include "drawing/StatusIconKit.h"

using platform::graphics::BezierPath;
using platform::graphics::Color;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::Size;

// A crescent moon while idle, a sun while a session runs.

namespace {

constexpr Size kSunMoonCanvas{15, 15};

}  // namespace

void StatusIconKit::drawSunMoonOff_statusWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, kSunMoonCanvas, frame, resizing, [&ctx](double) {
        const Color black = Color::black();

        // One closed contour. The inner edge runs from the right tip at (14.59, 4.15) in to (6.32,
        // 9.5) and up near (9, 14.6). The outer edge then sweeps round through (0, 7.5) and (7.9,
        // 0) back to the tip.
        BezierPath crescent;
        crescent.moveTo({14.59, 4.15});
        crescent.curveTo({14, 4.3}, {14.45, 4.31}, {14.21, 4.37});
        crescent.curveTo({12.12, 4}, {13.42, 4.1}, {12.78, 4});
        crescent.curveTo({6.32, 9.5}, {8.92, 4}, {6.32, 6.47});
        crescent.curveTo({8.86, 14.05}, {6.32, 11.32}, {7.27, 13.02});
        crescent.curveTo({9.08, 14.57}, {9.04, 14.16}, {9.13, 14.37});
        crescent.curveTo({8.64, 14.96}, {9.03, 14.77}, {8.86, 14.93});
        crescent.curveTo({7.9, 15}, {8.39, 14.99}, {8.15, 15});
        crescent.curveTo({0, 7.5}, {3.54, 15}, {0, 11.64});
        crescent.curveTo({7.9, 0}, {0, 3.36}, {3.54, 0});
        crescent.curveTo({14.63, 3.57}, {10.67, 0}, {13.18, 1.33});
        crescent.curveTo({14.59, 4.15}, {14.75, 3.75}, {14.73, 3.98});
        crescent.close();
        ctx.setFillColor(black);
        ctx.fillPath(crescent);
    });
}

namespace {

// One ray of the sun: from its valley a line to the start of its tip, two
// curves round the tip through its apex.
struct SunRay {
    // Where the ray leaves the outline it shares with the previous ray; every ray after the first
    // reaches it by a straight line from the last ray's tipEnd.
    Point valley;
    Point tipStart;
    // End point and the two control points, in curveTo order, of the curve from tipStart up to the
    // apex; the tipEnd fields do the same for the curve back down.
    Point apex, apexControl1, apexControl2;
    Point tipEnd, tipEndControl1, tipEndControl2;
};

// Ten rays every 36 degrees, the first 18 degrees above the positive x axis.
constexpr SunRay kSunRays[] = {
    {{13.16, 7.66}, {14.56, 9.57}, {14.63, 10.03}, {14.65, 9.7}, {14.68, 9.87}, {14.31, 10.35}, {14.58, 10.18}, {14.46, 10.3}},
    {{12.07, 11.06}, {12.09, 13.44}, {11.89, 13.86}, {12.1, 13.61}, {12.02, 13.76}, {11.44, 13.93}, {11.76, 13.95}, {11.59, 13.98}},
    {{9.22, 13.16}, {7.86, 15.11}, {7.45, 15.32}, {7.76, 15.24}, {7.61, 15.32}, {7.05, 15.11}, {7.29, 15.32}, {7.14, 15.24}},
    {{5.69, 13.16}, {3.47, 13.93}, {3.02, 13.86}, {3.31, 13.98}, {3.15, 13.95}, {2.81, 13.44}, {2.89, 13.76}, {2.81, 13.61}},
    {{2.84, 11.06}, {0.6, 10.35}, {0.27, 10.03}, {0.44, 10.3}, {0.32, 10.18}, {0.35, 9.57}, {0.22, 9.87}, {0.25, 9.7}},
    {{1.75, 7.66}, {0.35, 5.75}, {0.27, 5.29}, {0.25, 5.62}, {0.22, 5.45}, {0.6, 4.97}, {0.32, 5.14}, {0.44, 5.02}},
    {{2.84, 4.26}, {2.81, 1.87}, {3.02, 1.46}, {2.81, 1.71}, {2.89, 1.56}, {3.47, 1.39}, {3.15, 1.37}, {3.31, 1.34}},
    {{5.69, 2.15}, {7.05, 0.21}, {7.45, 0}, {7.14, 0.08}, {7.29, 0}, {7.86, 0.21}, {7.61, 0}, {7.76, 0.08}},
    {{9.22, 2.15}, {11.44, 1.39}, {11.89, 1.46}, {11.59, 1.34}, {11.76, 1.37}, {12.09, 1.87}, {12.02, 1.56}, {12.1, 1.71}},
    {{12.07, 4.26}, {14.31, 4.97}, {14.63, 5.29}, {14.46, 5.02}, {14.58, 5.14}, {14.56, 5.75}, {14.65, 5.62}, {14.68, 5.45}},
};

}  // namespace

void StatusIconKit::drawSunMoonOn_statusWithFrame(Context& ctx, Rect frame, IconResizing resizing) {
    drawing::withResizedCanvas(ctx, kSunMoonCanvas, frame, resizing, [&ctx](double) {
        const Color black = Color::black();

        ctx.setFillColor(black);
        // The disc is 8 across, centred at (7.45, 7.7). The inner oval below spans x 2.63 to 12.27
        // and y 2.77 to 12.55, so roughly 0.8 of space stays round the disc.
        ctx.fillPath(BezierPath::oval(Rect(3.45, 3.7, 8, 8)));

        // The rays, counter-clockwise, with a clockwise oval inside them that
        // leaves a ring of space round the disc.
        BezierPath rays;
        for (const SunRay& ray : kSunRays) {
            // Only the first ray starts the subpath; the rest connect by lineTo, so all ten rays
            // form a single contour.
            if (rays.isEmpty()) {
                rays.moveTo(ray.valley);
            } else {
                rays.lineTo(ray.valley);
            }
            rays.lineTo(ray.tipStart);
            rays.curveTo(ray.apex, ray.apexControl1, ray.apexControl2);
            rays.curveTo(ray.tipEnd, ray.tipEndControl1, ray.tipEndControl2);
        }
        // Joins the tenth ray's tipEnd back to the first valley, closing the gap between the last
        // and first rays.
        rays.lineTo(kSunRays[0].valley);
        rays.close();
        rays.moveTo({7.45, 2.77});
        rays.curveTo({2.63, 7.66}, {4.8, 2.77}, {2.63, 4.96});
        rays.curveTo({7.45, 12.55}, {2.63, 10.36}, {4.8, 12.55});
        rays.curveTo({12.27, 7.66}, {10.11, 12.55}, {12.27, 10.36});
        rays.curveTo({7.45, 2.77}, {10.11, 2.77}, {12.27, 4.96});
        rays.close();
        ctx.setFillColor(black);
        ctx.fillPath(rays);
    });
}
