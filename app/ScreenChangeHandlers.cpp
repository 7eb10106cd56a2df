// What the user sees the desktop on: screens added, removed, resized or
// rearranged (the trigger input and the cursor mover's bounds follow) and
// the light or dark look (the welcome pictures follow).

#include "app/AppDelegate.h"
#include "app/CursorBounds.h"
#include "platform/ui/Screens.h"

void AppDelegate::displayConfigChanged(const platform::Notification&) {
    triggerCurrentDisplayCount =
        platform_.screens ? static_cast<int64_t>(platform_.screens->screens().size()) : 0;
    if (triggerTimer && triggerTimer->isValid()) {
        const platform::Ref<platform::Timer> engine = triggerTimer;
        engine->fire();
    }
    updateCursorMoverBounds();
}

void AppDelegate::updateCursorMoverBounds() {
    const auto mainScreen = platform_.screens ? platform_.screens->mainScreen() : std::nullopt;
    const platform::graphics::Rect frame = mainScreen ? mainScreen->frame : platform::graphics::Rect{};
    maxMouseXPos = cursorBound(frame.width);
    maxMouseYPos = cursorBound(frame.height);
}

void AppDelegate::themeChanged(const platform::Notification&) {
    if (!welcome().window || !welcome().window->isVisible() || !platform_.runLoop) {
        return;
    }
    // Not cancelled by a later change: each change queues its own update.
    systemObservations.runAfterDelay(*platform_.runLoop, 1.0, [this] { updateWelcomeViewImages(); });
}
