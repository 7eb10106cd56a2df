#pragma once

#include <functional>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popover.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform {
struct Platform;
}  // namespace platform

// The small close button that floats above the popovers carrying one (the
// screen-saver exception lists and the criterion popover): a borderless
// window of its own, made anew each time such a popover shows and attached to
// the popover's window as a child, so it moves and goes with it. Only one of
// those popovers is open at a time, so one button serves them all.
class PopoverCloseButton {
public:
    // The popovers that carry the button, asked each time: the areas owning
    // them make them after this object.
    using Carriers = std::function<std::vector<platform::Ref<platform::ui::Popover>>()>;

    PopoverCloseButton(platform::Platform& platform, Carriers carriers);
    PopoverCloseButton(const PopoverCloseButton&) = delete;
    PopoverCloseButton& operator=(const PopoverCloseButton&) = delete;

    platform::Ref<platform::ui::View> popoverCloseView;      // holds the button
    platform::Ref<platform::ui::Window> popoverCloseWindow;  // the last window made for it
    platform::Ref<platform::ui::Button> popoverCloseButton;

    bool carries(const platform::Object* popover) const;
    // The shown popover gets the button in a new window at its top left,
    // fading in; its window stops being resizable.
    void showOn(platform::ui::Popover& popover);
    // The popover's child windows (the button's window) leave it.
    static void removeFrom(platform::ui::Popover& popover);
    // The carrier whose close window holds the sender; null when none does.
    platform::Ref<platform::ui::Popover> carrierHolding(const platform::Object* sender) const;
    // The button's view leaves its window once its popover is closed.
    void detach();

private:
    platform::Platform& platform_;
    Carriers carriers_;
};
