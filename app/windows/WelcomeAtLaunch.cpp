#include "app/AppDelegate.h"
#include "core/PreferenceKeys.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

// Shows page one when the stored "Show Welcome Window" is 1: in front of
// everything, the Dock icon following the rule for a shown window; the
// application is brought forward before and after the window, so it ends up
// frontmost and key.
void AppDelegate::showWelcomeWindowAtLaunch() {
    if (!defaults || defaults->integerForKey(PrefKey::ShowWelcomeWindow) != 1) {
        return;
    }
    welcome().showFirstPage();
    updateWelcomeViewImages();
    showHideDockIcon(this);
    welcome().window->setLevel(platform::ui::WindowLevel::Floating);
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
    welcome().window->makeKeyAndOrderFront();
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
}
