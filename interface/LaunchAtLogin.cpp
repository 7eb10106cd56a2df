// The launch-at-login checkbox: the desktop's list of login items holds the
// state, so the box registers or removes the login helper at once.

#include "app/AppDelegate.h"

namespace ui = platform::ui;

void AppDelegate::updateLaunchAtLogin(platform::Object*) {
    if (!pGen_LaLog || !loginController) return;
    if (!loginController->setStartsAtLogin(pGen_LaLog->state() == ui::ControlState::On)) {
        // Show what the desktop really holds rather than what was asked.
        pGen_LaLog->setState(loginController->startsAtLogin() ? ui::ControlState::On : ui::ControlState::Off);
    }
}
