#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/WelcomeWindow.h"
#include "platform/ui/Window.h"
#include "core/PreferenceKeys.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

// Shows page one when the stored "Show Welcome Window" is 1: in front of
// everything, the Dock icon following the rule for a shown window; the
// application is brought forward before and after the window, so it ends up
// frontmost and key.
void WindowControl::showWelcomeWindowAtLaunch() {
    if (!app_.defaults || app_.defaults->integerForKey(PrefKey::ShowWelcomeWindow) != 1) {
        return;
    }
    app_.welcome().showFirstPage();
    updateWelcomeViewImages();
    showHideDockIcon(&app_);
    app_.welcome().window->setLevel(platform::ui::WindowLevel::Floating);
    KorvAlert::makeKorvaneFrontmost(*app_.platform().application);
    app_.welcome().window->makeKeyAndOrderFront();
    KorvAlert::makeKorvaneFrontmost(*app_.platform().application);
}
