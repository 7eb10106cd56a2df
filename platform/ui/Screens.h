#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Screen.h"

namespace platform {
class NotificationCenter;
}

namespace platform::ui {

// The attached screens and where the mouse pointer is. The first screen is
// the main one (it holds the menu bar). A headless host starts with one
// screen of 1440 x 900 points with a 24-point menu bar; a front end (or a
// test) tells it the real ones.
class Screens {
public:
    // Posted on the local centre when the screens change.
    static constexpr std::string_view didChangeNotification = "ApplicationDidChangeScreenParameters";

    explicit Screens(NotificationCenter& localCenter);

    const std::vector<Screen>& screens() const { return screens_; }
    std::optional<Screen> mainScreen() const;
    // Replaces the screens and posts the change.
    void setScreens(std::vector<Screen> screens);

    graphics::Point mouseLocation() const { return mouse_; }
    void setMouseLocation(graphics::Point location) { mouse_ = location; }
    // The first screen, in list order, that holds the pointer; none when the
    // pointer is on no screen.
    std::optional<Screen> screenUnderMouse() const;
    // The pointer test for screen space: the left and top edges belong to the
    // rectangle, the right and bottom edges do not.
    static bool mouseInRect(graphics::Point point, const graphics::Rect& rect);

    static Screen defaultScreen();

private:
    NotificationCenter& center_;
    std::vector<Screen> screens_;
    graphics::Point mouse_;
};

}  // namespace platform::ui
