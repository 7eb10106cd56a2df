#include "app/AppDelegate.h"
#include "app/PreferenceKeys.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"

// Page one in front of everything, the Dock icon following the rule for a
// shown window; the application is brought forward before and after the
// window, so it ends up frontmost and key.
void AppDelegate::showWelcomeWindowAtLaunch() {
    if (!defaults || !welcomeWindow || defaults->integerForKey(PrefKey::ShowWelcomeWindow) != 1) {
        return;
    }
    welcomeViews = {welcomeView01, welcomeView02, welcomeView03, welcomeView04, welcomeView05};
    if (welcomeParentView && welcomeView01) {
        welcomeParentView->addSubview(welcomeView01);
    }
    if (welcomePrevious) {
        welcomePrevious->setHidden(true);
    }
    updateWelcomeViewImages();
    showHideDockIcon(this);
    welcomeWindow->setLevel(platform::ui::WindowLevel::Floating);
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
    welcomeWindow->makeKeyAndOrderFront();
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
}
