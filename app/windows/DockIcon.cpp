// The Dock icon shows only while one of the application's windows is on
// screen or the user wants it; a window that stops being key also saves the
// preferences.

#include "app/AppDelegate.h"
#include "features/general/GeneralPreferences.h"
#include "interface/debug/DebugScope.h"
#include "platform/foundation/RunLoop.h"

namespace {
constexpr double kDockIconCheckDelay = 0.1;

bool isWindowShown(const platform::Ref<platform::ui::Window>& window) { return window && window->isVisible(); }
}  // namespace

// While none of the three windows is shown the setting decides; a mixed
// state changes nothing.
void AppDelegate::applyDockIconPolicy() {
    if (!platform_.application) {
        return;
    }
    if (isWindowShown(prefs().prefsWindow) || isWindowShown(welcome().window) || isWindowShown(about().window)) {
        return;
    }
    const int64_t hide = general_->hideDockIcon.get();
    if (hide == 0) {
        platform_.application->setActivationPolicy(platform::ui::ActivationPolicy::Regular);
    } else if (hide > 0) {
        platform_.application->setActivationPolicy(platform::ui::ActivationPolicy::Accessory);
    }
}

void AppDelegate::showHideDockIcon(platform::Object*) {
    if (!platform_.application) {
        return;
    }
    applyDockIconPolicy();
    // Older systems keep the windows above others while there is no Dock icon to reach them by.
    if (!platform_.application->systemVersion().isAtLeast(10, 15)) {
        const int level =
            general_->hideDockIcon.get() > 0 ? platform::ui::WindowLevel::Floating : platform::ui::WindowLevel::Normal;
        for (const auto* window : {&prefs().prefsWindow, &about().window}) {
            if (*window) {
                (*window)->setLevel(level);
            }
        }
    }
}

void AppDelegate::windowWillClose(const platform::Notification&) {
    DebugScope scope(*debugConsole_, "windowWillClose");
    if (allowPrefsSave) {
        savePreferences(this);
    }
    // One pending check is enough: the rule looks at the windows when it runs.
    if (pendingDockIconCheck != 0) {
        platform_.runLoop->cancelPerform(pendingDockIconCheck);
    }
    pendingDockIconCheck = platform_.runLoop->performAfterDelay(kDockIconCheckDelay, [this] {
        pendingDockIconCheck = 0;
        showHideDockIcon(this);
    });
}
