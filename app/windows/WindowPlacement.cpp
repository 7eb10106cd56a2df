#include <cmath>
#include <cstdint>

#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Window.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screens.h"

// Centred, then its top an eighth of the height of the screen under the
// pointer below that height (whole points); a screen lying wholly below the
// origin puts it that far below the origin instead.
void WindowControl::setInitialPositionOfWindow(const platform::Ref<platform::ui::Window>& window) {
    if (!window) {
        return;
    }
    window->center();
    const auto& screens = app_.platform().application->screens();
    auto screen = screens.screenUnderMouse();
    // With the pointer on no screen the window would land below every screen:
    // it goes by the main screen instead.
    if (!screen) {
        screen = screens.mainScreen();
    }
    const int64_t screenHeight = screen ? static_cast<int64_t>(std::trunc(screen->frame.height)) : 0;
    const auto eighth = static_cast<double>(screenHeight / 8);
    const platform::graphics::Rect frame = window->frame();
    double y = static_cast<double>(screenHeight) - frame.height - eighth;
    if (screen && screen->frame.y + screen->frame.height <= 0.0) {
        y = -frame.height - eighth;
    }
    window->setFrameOrigin({frame.x, y});
}
