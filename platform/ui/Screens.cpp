/*
 * Holds the screen list, whose first entry is the main screen, and the pointer position, starting
 * with one default screen and the pointer at its centre.
 */
#include "platform/ui/Screens.h"

#include "platform/foundation/NotificationCenter.h"

namespace platform::ui {

Screens::Screens(NotificationCenter& localCenter) : center_(localCenter), screens_{defaultScreen()} {
    mouse_ = screens_.front().frame.center();
}

Screen Screens::defaultScreen() { return Screen{{0, 0, 1440, 900}, {0, 0, 1440, 876}, 1, "Main display"}; }

std::optional<Screen> Screens::mainScreen() const {
    if (screens_.empty()) {
        return std::nullopt;
    }
    return screens_.front();
}

void Screens::setScreens(std::vector<Screen> screens) {
    screens_ = std::move(screens);
    center_.post(std::string(didChangeNotification));
}

bool Screens::mouseInRect(graphics::Point point, const graphics::Rect& rect) {
    // x is half-open [minX, maxX) and y is (minY, maxY]. With y up, the top edge is in and the
    // bottom edge out, so x 1440 is off the default screen.
    return point.x >= rect.minX() && point.x < rect.maxX() && point.y > rect.minY() && point.y <= rect.maxY();
}

std::optional<Screen> Screens::screenUnderMouse() const {
    for (const Screen& screen : screens_) {
        if (mouseInRect(mouse_, screen.frame)) {
            return screen;
        }
    }
    return std::nullopt;
}

}  // namespace platform::ui
