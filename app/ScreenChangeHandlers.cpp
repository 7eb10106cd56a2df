// What the user sees the desktop on: screens added, removed, resized or
// rearranged (the trigger input and the cursor mover's bounds follow) and
// the light or dark look (the welcome pictures follow).

#include "app/AppDelegate.h"
#include "features/idle/CursorMover.h"
#include "platform/ui/Screens.h"

void AppDelegate::displayConfigChanged(const platform::Notification&) {
    triggerCurrentDisplayCount =
        platform_.screens ? static_cast<int64_t>(platform_.screens->screens().size()) : 0;
    if (triggerTimer && triggerTimer->isValid()) {
        const platform::Ref<platform::Timer> engine = triggerTimer;
        engine->fire();
    }
    cursorMover_->followMainScreen();
}

void AppDelegate::themeChanged(const platform::Notification&) {
    if (!welcome().window || !welcome().window->isVisible() || !platform_.runLoop) {
        return;
    }
    // Not cancelled by a later change: each change queues its own update.
    systemObservations.runAfterDelay(*platform_.runLoop, 1.0, [this] { updateWelcomeViewImages(); });
}
