// The Dock icon shows only while one of the application's windows is on
// screen or the user wants it; a window that stops being key also saves the
// preferences.

#include "app/ControllerParts.h"
#include "app/PreferenceStore.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/WelcomeWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Window.h"
#include "features/general/GeneralPreferences.h"
#include "interface/debug/DebugScope.h"
#include "platform/foundation/RunLoop.h"

namespace {
constexpr double kDockIconCheckDelay = 0.1;

bool isWindowShown(const platform::Ref<platform::ui::Window>& window) { return window && window->isVisible(); }
}  // namespace

// While none of the three windows is shown the setting decides; a mixed
// state changes nothing.
void WindowControl::applyDockIconPolicy() {
    if (!app_.platform().application) {
        return;
    }
    if (isWindowShown(app_.prefs().prefsWindow) || isWindowShown(app_.welcome().window) ||
        isWindowShown(app_.about().window)) {
        return;
    }
    const int64_t hide = app_.general_->hideDockIcon.get();
    if (hide == 0) {
        app_.platform().application->setActivationPolicy(platform::ui::ActivationPolicy::Regular);
    } else if (hide > 0) {
        app_.platform().application->setActivationPolicy(platform::ui::ActivationPolicy::Accessory);
    }
}

void WindowControl::showHideDockIcon(platform::Object*) {
    if (!app_.platform().application) {
        return;
    }
    applyDockIconPolicy();
    // Older systems keep the windows above others while there is no Dock icon to reach them by.
    if (!app_.platform().application->systemVersion().isAtLeast(10, 15)) {
        const int level = app_.general_->hideDockIcon.get() > 0 ? platform::ui::WindowLevel::Floating
                                                                : platform::ui::WindowLevel::Normal;
        for (const auto* window : {&app_.prefs().prefsWindow, &app_.about().window}) {
            if (*window) {
                (*window)->setLevel(level);
            }
        }
    }
}

void WindowControl::windowWillClose(const platform::Notification&) {
    DebugScope scope(*app_.debugConsole_, "windowWillClose");
    if (app_.preferences().allowPrefsSave) {
        app_.preferences().savePreferences(&app_);
    }
    // One pending check is enough: the rule looks at the windows when it runs.
    if (pendingDockIconCheck != 0) {
        app_.platform().runLoop->cancelPerform(pendingDockIconCheck);
    }
    pendingDockIconCheck = app_.platform().runLoop->performAfterDelay(kDockIconCheckDelay, [this] {
        pendingDockIconCheck = 0;
        showHideDockIcon(&app_);
    });
}
