#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace platform {
struct Platform;
}  // namespace platform
class InterfaceBuilder;

// The About window: the application's icon beside its version and ownership
// lines, the credits (a sheet of the window) and the tip button. The
// Statistics pane's total (after this window's words that lead to it) and the debug-mode checkbox are added to it by
// their own areas; the layout places everything (interface/layout/WindowLayouts.cpp).
class AboutWindow {
public:
    AboutWindow(platform::Platform& platform, const InterfaceBuilder& builder);
    AboutWindow(const AboutWindow&) = delete;
    AboutWindow& operator=(const AboutWindow&) = delete;

    platform::Ref<platform::ui::Window> window;
    platform::Ref<platform::ui::Button> tipButton;  // a picture, given at launch
    platform::Ref<platform::ui::ImageView> appIcon;  // the application's icon beside its version lines
    platform::Ref<platform::ui::TextField> versionLine;
    platform::Ref<platform::ui::TextField> ownerLine;
    // The words before the total awake time, in a label of their own: the
    // count beside them changes each second and is laid out alone.
    platform::Ref<platform::ui::TextField> totalTitle;
    platform::Ref<platform::ui::Button> creditsButton;
    platform::Ref<platform::ui::Window> credits;      // the credits sheet
    platform::Ref<platform::ui::Button> creditsDone;  // ends the credits sheet

    // The version and ownership lines, written each time the window is shown.
    void fillText();
    // Shows the credits as a sheet of the window.
    void showCredits();

private:
    platform::Platform& platform_;
};
