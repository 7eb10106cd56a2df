#pragma once

#include <array>

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"

// The outlines of the thank-you picture (a smiling heart above two open
// hands), shared by its dark and light forms, and the one painting order both
// use: they differ only in the floor rule's grey.
namespace drawing::welcome::kiss {

// The artwork is clipped to this square; the floor rule is not.
inline constexpr platform::graphics::Rect kArtworkClip{952.9, 19.66, 785.9, 785.9};
inline constexpr platform::graphics::Rect kLeftEye{1233.5, 613.07, 44.6, 44.5};
inline constexpr platform::graphics::Rect kRightEye{1412.4, 613.07, 44.6, 44.5};
// The hands mirror each other about this line; the heart's axis is 0.6 left of it.
inline constexpr double kHandsAxis = 1345.83;
inline constexpr double kHeartAxis = 1345.23;

platform::graphics::BezierPath heart();
// The darker crescent along the heart's right side; its outer edge is the heart's own.
platform::graphics::BezierPath heartShade();
platform::graphics::BezierPath smile();

struct Hand {
    // Rear fingers from the thumb side outwards, and the lighter strip along
    // each one's edge that faces the thumb.
    std::array<platform::graphics::BezierPath, 3> fingers;
    std::array<platform::graphics::BezierPath, 3> strips;
    // Wrist, palm, thumb and front finger in one outline.
    platform::graphics::BezierPath palm;
};

Hand rightHand();
// The mirror image of the right hand about kHandsAxis.
Hand leftHand();
// The right hand's shading: along the lower edge of the thumb, and along the
// outer edge from the front finger's tip to the wrist.
platform::graphics::BezierPath rightThumbShade();
platform::graphics::BezierPath rightEdgeShade();
// The left hand's one piece of shading: along the upper edge of its thumb and
// down its inner edge to the wrist.
platform::graphics::BezierPath leftShade();

// The picture in its painting order: the artwork's colours are the same in
// both appearances, the floor rule (painted last) takes the appearance's grey.
void paintThankYou(platform::graphics::Context& ctx, platform::graphics::Color floorRule);

}  // namespace drawing::welcome::kiss
