#pragma once

#include <array>
#include <vector>

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"

// The outlines of the features illustration (an external drive, an external
// display on its stand with two windows, a laptop with one window) and the
// one painting order its dark and light forms share. Each builder answers its
// path ready to fill; free paths already carry the even-odd rule.
namespace drawing::welcome::features01 {

// A plain window: a body, content tiles, a title bar and the close,
// minimise and zoom buttons, painted in that order.
struct DeviceWindow {
    platform::graphics::BezierPath body;
    std::vector<platform::graphics::BezierPath> tiles;
    platform::graphics::BezierPath titleBar;
    std::array<platform::graphics::BezierPath, 3> buttons;  // close, minimise, zoom
};

// The two cables that hang from behind the display to the floor.
platform::graphics::BezierPath rightCable();
platform::graphics::BezierPath leftCable();

platform::graphics::BezierPath laptopLidRim();
// The black face inside the lid: a rounded top part over a square bottom part.
platform::graphics::BezierPath laptopBezelUpper();
platform::graphics::BezierPath laptopBezelLower();
platform::graphics::BezierPath laptopScreen();
DeviceWindow laptopWindow();

platform::graphics::BezierPath driveCase();
platform::graphics::BezierPath driveFrontPanel();
platform::graphics::BezierPath driveTopStrip();
// The five activity lights, the top one first.
std::array<platform::graphics::BezierPath, 5> driveLights();

platform::graphics::BezierPath displayStand();
platform::graphics::BezierPath displayBody();
platform::graphics::BezierPath displayScreen();
// The window behind, towards the upper left, and the one in front of it.
DeviceWindow displayBackWindow();
DeviceWindow displayFrontWindow();

// What the two appearances paint differently. The cables, the laptop's lid
// and bezel, the drive, the display's body and stand and the window buttons
// take the same colours in both.
struct Appearance {
    platform::graphics::Color screens;
    platform::graphics::Color windowBodies;
    platform::graphics::Color contentTiles;
    platform::graphics::Color titleBars;
    // The light picture lays a dark underlay under the drive's face.
    bool faceUnderlay;
    platform::graphics::Color floorRule;
    platform::graphics::Rect floorRuleRect;
};

// The picture in its painting order: the right cable, the laptop, the left
// cable, the drive, the display with its back and front windows, and the
// floor rule last.
void paintFeatures(platform::graphics::Context& ctx, const Appearance& look);

}  // namespace drawing::welcome::features01
