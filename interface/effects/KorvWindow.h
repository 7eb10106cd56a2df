#pragma once

#include "platform/ui/Window.h"

// The preferences and About windows: every resize animates in a tenth of a
// second, and the window can become key and main whatever its style.
class KorvWindow : public platform::ui::Window {
public:
    using Window::Window;

    double animationResizeTime(const platform::graphics::Rect&) const override { return 0.1; }
    bool canBecomeKeyWindow() const override { return true; }
    bool canBecomeMainWindow() const override { return true; }
};
