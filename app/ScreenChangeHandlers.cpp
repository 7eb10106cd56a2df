// What the user sees the desktop on: screens added, removed, resized or
// rearranged (the trigger input and the cursor mover's bounds follow) and
// the light or dark look (the welcome pictures follow).

#include "app/ControllerParts.h"
#include "app/SystemNotices.h"
#include "app/triggers/TriggerControl.h"
#include "app/windows/WindowControl.h"
#include "interface/WelcomeWindow.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"
#include "features/idle/CursorMover.h"
#include "platform/ui/Screens.h"

void SystemNotices::displayConfigChanged(const platform::Notification&) {
    triggerCurrentDisplayCount =
        app_.platform().screens ? static_cast<int64_t>(app_.platform().screens->screens().size()) : 0;
    if (app_.triggerControl().triggerTimer && app_.triggerControl().triggerTimer->isValid()) {
        const platform::Ref<platform::Timer> engine = app_.triggerControl().triggerTimer;
        engine->fire();
    }
    app_.cursorMover_->followMainScreen();
}

void SystemNotices::themeChanged(const platform::Notification&) {
    if (!app_.welcome().window || !app_.welcome().window->isVisible() || !app_.platform().runLoop) {
        return;
    }
    // Not cancelled by a later change: each change queues its own update.
    systemObservations.runAfterDelay(*app_.platform().runLoop, 1.0,
                                     [this] { app_.windows().updateWelcomeViewImages(); });
}
