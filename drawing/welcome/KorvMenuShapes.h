#pragma once

#include <array>
#include <vector>

#include "drawing/welcome/Lettering.h"
#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"

// The outlines of the menu picture (the top of a laptop with the menu bar and
// the application's status menu open), shared by its dark and light forms,
// and the parts both paint alike but in their own order.
// The light form shows the open menu 2 units further right: every part of the
// menu takes that offset as `dx`.
namespace drawing::welcome::menu {

// Laptop and screen.
platform::graphics::BezierPath lidShell();  // even-odd
platform::graphics::BezierPath bezel();     // even-odd
inline constexpr platform::graphics::Rect kCameraLens{1340.15, 741.99, 14.7, 14.7};
// The camera's colour is a square clipped to the lens.
inline constexpr platform::graphics::Rect kCameraSquare{1321.79, 723.66, 51.41, 51.41};
inline constexpr platform::graphics::Rect kScreen{326.65, 24.17, 2041.7, 617.4};
inline constexpr platform::graphics::Rect kMenuBar{326.65, 641.54, 2041.7, 71.11};
// The light bar's dark edge: the bar's rectangle one unit lower.
inline constexpr platform::graphics::Rect kMenuBarEdge{326.65, 640.54, 2041.7, 71.11};
inline constexpr platform::graphics::Rect kHighlight{1714.24, 641.54, 71.11, 71.11};

// The menu bar's pictograms, each one path (the even-odd ones are marked).
platform::graphics::BezierPath systemMark();          // the menu bar's left-hand mark
platform::graphics::BezierPath pill();                // the application's status item
platform::graphics::BezierPath historyClock();        // clock with a backward arrow
platform::graphics::BezierPath linkTag();             // a tag with two windows
platform::graphics::BezierPath wirelessFan();         // three arcs over a wedge
platform::graphics::BezierPath magnifier();           // even-odd
platform::graphics::BezierPath notificationList();    // six rectangles, even-odd
// The assistant orb: a disc, ten colour cells (even-odd, in painting order)
// and a black outline whose holes let the cells and the disc show.
inline constexpr platform::graphics::Rect kOrbDisc{2157.86, 650.43, 50.93, 50.7};
std::array<platform::graphics::BezierPath, 10> orbCells();
platform::graphics::BezierPath orbOutline();

// The open menu.
platform::graphics::BezierPath panel(double dx);  // even-odd
platform::graphics::BezierPath panelEdge();       // the light panel's darker rim, even-odd
inline constexpr int kRowCount = 12;
// Row 1 is the bold heading, rows 2 to 12 the commands from the top down.
TextLine menuRow(int row, double dx);
// Rows 5 to 7 end in three dots: each is kDotOval turned by kDotTurn about its centre.
std::vector<platform::graphics::Point> ellipsisDots(int row, double dx);
inline constexpr platform::graphics::Rect kDotOval{-1.9, -1.95, 3.8, 3.9};
inline constexpr double kDotTurn = 0.3063052837250048;  // 17.55 degrees
// Key equivalents, top down: the command sign and its key.
inline constexpr int kKeyEquivalentCount = 6;
platform::graphics::BezierPath commandSign(int keyEquivalent, double dx);
TextLine keyOf(int keyEquivalent, double dx);
// Submenu arrows in painting order, bottom up.
inline constexpr int kArrowCount = 4;
platform::graphics::BezierPath submenuArrow(int arrow, double dx);  // even-odd
inline constexpr int kSeparatorCount = 3;
platform::graphics::Rect separator(int index, double dx);

// What the two appearances paint differently in the parts they share; the
// laptop, the orb, the highlight and the white pill are the same in both.
struct Appearance {
    platform::graphics::Color menuBar;
    // The lettering, the submenu arrows and the menu bar's pictograms.
    platform::graphics::Color ink;
    platform::graphics::Color panel;
    platform::graphics::Color separators;
};

// The laptop around the screen: the lid shell, the bezel and the camera.
void paintLaptop(platform::graphics::Context& ctx);
// The menu bar and its pictograms, the application's status item last.
void paintMenuBar(platform::graphics::Context& ctx, const Appearance& look);
// The open menu moved `dx` to the right: the panel, the lettering and the
// separators.
void paintOpenMenu(platform::graphics::Context& ctx, double dx, const Appearance& look);

}  // namespace drawing::welcome::menu
