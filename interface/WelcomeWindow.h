#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/SettingDeclaration.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform {
struct Platform;
}  // namespace platform
class InterfaceBuilder;

// The welcome window: five pages turned with Previous and Next, the
// illustrations of pages two to five in the window's light or dark look, and
// the box that keeps it from showing at the next launch. The layout places
// its controls (interface/layout/WindowLayouts.cpp).
class WelcomeWindow {
public:
    // The preferences it keeps, as the store registers, checks and saves them.
    static const SettingDeclarations& declaredSettings();

    static constexpr int64_t kPreviousTag = 0;
    static constexpr int64_t kNextTag = 1;

    WelcomeWindow(platform::Platform& platform, const InterfaceBuilder& builder);
    WelcomeWindow(const WelcomeWindow&) = delete;
    WelcomeWindow& operator=(const WelcomeWindow&) = delete;

    platform::Ref<platform::ui::Window> window;
    platform::Ref<platform::ui::Button> dontShowAgain;  // stored inverted under "Show Welcome Window"
    std::array<platform::Ref<platform::ui::View>, 5> pages;
    std::vector<platform::Ref<platform::ui::View>> pageOrder;  // the pages in turning order, set when shown
    platform::Ref<platform::ui::View> pageHolder;              // shows one page at a time
    platform::Ref<platform::ui::Button> previous;
    platform::Ref<platform::ui::Button> next;
    // The illustrations of pages two to five.
    platform::Ref<platform::ui::ImageView> menuBarPicture;
    platform::Ref<platform::ui::ImageView> featuresPicture;
    platform::Ref<platform::ui::ImageView> moreFeaturesPicture;
    platform::Ref<platform::ui::ImageView> thankYouPicture;

    // Page one, with Previous hidden.
    void showFirstPage();
    // Previous (tag 0) or Next (tag 1); Next on the last page closes the window.
    void turnPage(platform::Object* sender);
    // The illustrations for the window's light or dark look.
    void showPictures();

private:
    platform::Platform& platform_;
};
