/*
 * Shows a 16-point close button in a borderless window attached as a child of a popover's window,
 * and finds which popover a press came from. The carriers callback is called afresh on each
 * carries and carrierHolding call, so popovers made after this object are still seen. showOn
 * builds a new window on every call and does nothing until popoverCloseView is set. removeFrom
 * takes every child window off the popover, carrierHolding maps the button's window back to its
 * popover, and detach takes the view out of whatever holds it.
 */
#include "interface/windows/PopoverCloseButton.h"

#include <utility>

#include "drawing/StatusIconKit.h"
#include "interface/effects/KorvVisuals.h"
#include "platform/Platform.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {
constexpr float kCloseButtonFadeIn = 0.3f;
// The close button's place on the popover's window: 20 points in from its
// left edge, 35 points down from its top.
constexpr double kCloseButtonInset = 20;
constexpr double kCloseButtonDrop = 35;
constexpr double kCloseButtonSide = 16;
}  // namespace

PopoverCloseButton::PopoverCloseButton(platform::Platform& platform, Carriers carriers)
    : platform_(platform), carriers_(std::move(carriers)) {}

bool PopoverCloseButton::carries(const platform::Object* popover) const {
    if (popover == nullptr) {
        return false;
    }
    for (const auto& carrier : carriers_()) {
        if (carrier.get() == popover) {
            return true;
        }
    }
    return false;
}

void PopoverCloseButton::showOn(ui::Popover& popover) {
    if (!popoverCloseView) {
        return;
    }
    const Ref<ui::Window>& popoverWindow = popover.window();
    const platform::graphics::Rect frame = popoverWindow->frame();
    // With the popover's window at {x 100, y 200, width 300, height 400}, the button's window
    // lands at x 120, y 565, 16 by 16; any window made by an earlier call is dropped from
    // popoverCloseWindow.
    popoverCloseWindow = std::make_shared<ui::Window>(
        *platform_.application,
        platform::graphics::Rect{frame.x + kCloseButtonInset, frame.y + frame.height - kCloseButtonDrop,
                                 kCloseButtonSide, kCloseButtonSide},
        ui::WindowStyle::Borderless);
    if (popoverCloseButton) {
        popoverCloseButton->setImage(StatusIconKit::imageOfCloseButton());
    }
    popoverCloseWindow->setBackgroundColor(platform::graphics::Color::clear());
    popoverCloseWindow->setOpaque(false);
    // Zero alpha first, so the fade starts from invisible.
    popoverCloseView->setAlphaValue(0.0);
    popoverWindow->addChildWindow(popoverCloseWindow);
    popoverWindow->setStyleMask(popoverWindow->styleMask() & ~ui::WindowStyle::Resizable);
    KorvVisuals::fadeInView(platform_.application->animations(), popoverCloseView, *popoverCloseWindow,
                            kCloseButtonFadeIn);
}

void PopoverCloseButton::removeFrom(ui::Popover& popover) {
    ui::Window& window = *popover.window();
    // The loop runs over a copy of the list, so removing children does not disturb it, and all of
    // them go, not only the button's.
    const auto children = window.childWindows();
    for (const auto& child : children) {
        window.removeChildWindow(child.get());
        child->orderOut();
    }
}

Ref<ui::Popover> PopoverCloseButton::carrierHolding(const platform::Object* sender) const {
    const auto* button = dynamic_cast<const ui::View*>(sender);
    const ui::Window* holder =
        button != nullptr && button->superview() != nullptr ? button->superview()->window() : nullptr;
    if (holder == nullptr) {
        return nullptr;
    }
    for (const auto& carrier : carriers_()) {
        if (!carrier) {
            continue;
        }
        for (const auto& window : carrier->window()->childWindows()) {
            if (window.get() == holder) {
                return carrier;
            }
        }
    }
    return nullptr;
}

void PopoverCloseButton::detach() {
    if (popoverCloseView) {
        popoverCloseView->removeFromSuperview();
        popoverCloseView->setWantsLayer(false);
    }
}
