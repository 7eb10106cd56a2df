#pragma once

#include <array>
#include <vector>

#include "platform/graphics/BezierPath.h"

// The outlines of the features illustration (an external drive, an external
// display on its stand with two windows, a laptop with one window), shared
// by its dark and light painters. Each builder answers its path ready to
// fill; free paths already carry the even-odd rule.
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

}  // namespace drawing::welcome::features01
